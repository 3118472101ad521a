#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/driver/FrameProfile.h"
#include "app/driver/ScriptParser.h"
#include "runtime/display/Stage.h"

namespace app::driver {

// Runs a parsed script against the stage on the virtual clock: frames advance only when
// a command waits. The first failing command ends the run with a line
// "FILE:LINE: COMMAND: REASON" on stderr.
class HeadlessDriver {
 public:
  struct Config {
    std::string scriptName;  // for failure lines
    std::string dataDir;     // where relative shot paths go; empty: the current folder
    double shotScale = 1.0;
    std::optional<double> fps;        // kept over any rate the game sets itself
    std::string referenceDir;         // where relative expect-shot references are: the script's folder
    bool updateShots = false;         // expect-shot writes its reference instead of comparing
    FrameProfile* profile = nullptr;  // when set, every frame is drawn and measured
  };

  HeadlessDriver(runtime::StagePtr stage, Config config);
  ~HeadlessDriver();
  HeadlessDriver(const HeadlessDriver&) = delete;
  HeadlessDriver& operator=(const HeadlessDriver&) = delete;

  // 0 when every command passed (or the script quit), 1 when one failed.
  int run(const Script& script);
  void setProfile(FrameProfile* profile) { m_config.profile = profile; }

 private:
  // The commands' runs (ScriptCommands.cpp) are made of the steps below.
  friend struct CommandTable;
  // One frame of the runtime; false (with reason) once the application has exited.
  bool frame(std::string& reason);
  bool frames(int n, std::string& reason);
  bool pressNode(const std::string& path, runtime::Point& at, std::string& reason, int touchId = 0);
  // Down on the node and up a frame later, where it went down.
  bool tap(const std::string& path, std::string& reason);
  bool drag(const Command& cmd, std::string& reason);
  // Presses a node where it takes the pointer, one frame, and lifts there.
  bool tapNode(const runtime::NodePtr& node, const std::string& what, std::string& reason);
  // Answers the open grown-up's check: its answer and the tick, or a wrong digit.
  bool adultCheck(bool pass, std::string& reason);
  bool touch(const Command& cmd, std::string& reason);
  bool waitFor(const Command& cmd, std::string& reason);
  bool waitNode(const Command& cmd, std::string& reason);
  bool expectText(const Command& cmd, std::string& reason);
  bool expectFrame(const Command& cmd, std::string& reason);
  bool expectChildren(const Command& cmd, std::string& reason);
  bool expectProp(const Command& cmd, std::string& reason);
  bool storeGet(const Command& cmd, std::string& reason);
  bool storeSet(const Command& cmd, std::string& reason);
  bool shot(const Command& cmd, std::string& reason);
  bool expectShot(const Command& cmd, std::string& reason);
  // The proofs' commands (HeadlessProofs.cpp): random input, the step's own way on,
  // and the counts of what the game holds.
  bool monkey(const Command& cmd, std::string& reason);
  bool randomTaps(const Command& cmd, std::string& reason);
  // Taps the close control of each shown PATH, whichever stands on top first.
  bool closeFromTheTop(const std::vector<std::string>& paths, int frames, std::string& reason);
  bool leadOn(const Command& cmd, std::string& reason);
  void stats();
  bool tapWhenReady(const std::string& path, int frames, std::string& reason);
  // The step the game last said it opened ("[currentStep:] N"), or -1.
  int currentStep() const;
  // Searches trace lines not yet matched for `text`; on a hit, later searches start
  // after the matching line.
  bool takeTraceMatch(const std::string& text);

  runtime::StagePtr m_stage;
  std::map<int, runtime::Point> m_touches;  // points held by touch commands, by id
  Config m_config;
  std::vector<std::string> m_trace;
  std::size_t m_traceFrom = 0;
  bool m_quit = false;
};

}  // namespace app::driver
