#pragma once
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/window/impl/Window.h"
#include "runtime/display/Stage.h"
#include "runtime/render/PixmanFloor.h"

namespace app::driver {

// A frame profile of a headless run: every frame is drawn and shown in a real window
// (SDL's current video driver, the window's own renderer and backend), and one line per
// frame is written: the logic's milliseconds, the drawing's, the showing's, the damaged
// area, and the raw pixman composite of the same frame's pictures (the floor). Figures
// are summed up per profile mark at the end (lines starting with '#').
class FrameProfile {
 public:
  struct Config {
    std::string file;
    int width = 1024, height = 680;  // the window's size in pixels
    platform::WindowBackend backend = platform::defaultWindowBackend();
    bool floor = true;  // off: no floor (its pictures would count in the peak memory)
  };
  // Null with `error` set when the file or the window cannot be opened.
  static std::unique_ptr<FrameProfile> open(const Config& config, std::string& error);
  ~FrameProfile();
  FrameProfile(const FrameProfile&) = delete;
  FrameProfile& operator=(const FrameProfile&) = delete;

  // Draws, shows and measures one frame whose logic took `logicMs`.
  void frame(const runtime::Stage& stage, double logicMs);
  // Later frames count under `name` (until the next mark). Under callgrind the
  // instructions of each mark go to a dump of their own ("mark NAME").
  void mark(const std::string& name);
  // Writes the summary and compares the last frame, come to rest, with a fresh
  // drawing (also done on destruction, while the stage is still alive).
  void finish();

 private:
  struct Row {
    std::string mark;
    double logic = 0, draw = 0, show = 0, floor = 0, ahead = 0;
    long long damaged = 0;
    unsigned long long made = 0, resampled = 0;
  };
  explicit FrameProfile(const Config& config) : m_config(config) {}
  void writeSummary();
  void writeStaleCheck();

  Config m_config;
  const runtime::Stage* m_stage = nullptr;
  std::FILE* m_out = nullptr;
  std::unique_ptr<platform::Window> m_window;
  bool m_videoStarted = false;
  std::unique_ptr<runtime::PixmanFloor> m_floor;
  double m_floorScale = 0;
  std::string m_mark = "-";
  std::vector<Row> m_rows;
  double m_startupMs = -1;
  std::size_t m_cachePeak = 0;
  bool m_finished = false;
};

// Milliseconds since this process started (Linux: from the kernel's start time).
double msSinceProcessStart();
// The most memory this process has held resident, in MiB.
double peakResidentMiB();

}  // namespace app::driver
