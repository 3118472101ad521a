#pragma once
#include <functional>
#include <optional>
#include <string>

#include "platform/window/impl/FramePresenter.h"
#include "runtime/display/Stage.h"

typedef struct _cairo_surface cairo_surface_t;

namespace platform {

struct WindowOptions {
  std::string title = "carwash";
  // The desktop's name for the program: the window's class (X11 WM_CLASS, Wayland app id),
  // which ties the window to the desktop entry of that name. Empty: SDL's own (the
  // program's file name). A class the environment sets (SDL_VIDEO_X11_WMCLASS) wins.
  std::string appId;
  cairo_surface_t* icon = nullptr;  // the window's icon (ARGB32), when set; the caller keeps it
  std::optional<double> fps;        // kept over any rate the game sets itself
  int width = 0;                    // 0: the stage's design size
  int height = 0;
  // When set, what the window shows is read back and written here as PNG once the
  // game has run `shotAfterFrames` frames (a check that the window really shows it).
  std::string shotFile;
  int shotAfterFrames = 48;
  WindowBackend backend = defaultWindowBackend();
  // Run once, right after the first frame is on screen (work that may wait until then).
  std::function<void()> firstFrameShown;
  // Run once the loop has ended, before the video system closes.
  std::function<void()> closing;
};

// Runs the game in a window on the real clock until the window closes or the game
// exits: SDL events, then one runtime frame, then drawing, paced at the stage's frame
// rate. Returns the process exit code.
int runWindow(const runtime::StagePtr& stage, const WindowOptions& options);

// Names the window class SDL 2 reads from the environment (X11 and Wayland), unless the
// user set one. Call it before the program starts any thread: setenv while another thread
// reads the environment (fontconfig does) is undefined.
void nameWindowClass(const std::string& appId);

// The video system started ahead of the window (named by nameWindowClass), for as
// long as it lives: most of its start is the event thread's own (the X input method), so
// the start reads the art on another thread meanwhile. runWindow takes it as it stands; a
// start that fails here is tried again, and reported, by runWindow.
class EarlyVideo {
 public:
  EarlyVideo();
  ~EarlyVideo();
  EarlyVideo(const EarlyVideo&) = delete;
  EarlyVideo& operator=(const EarlyVideo&) = delete;

 private:
  bool m_started = false;
};

}  // namespace platform
