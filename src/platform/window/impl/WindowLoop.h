#pragma once
#include <optional>
#include <string>

#include "platform/window/impl/FramePresenter.h"
#include "runtime/display/Stage.h"

namespace platform {

struct WindowOptions {
  std::string title = "carwash";
  std::optional<double> fps;  // kept over any rate the game sets itself
  int width = 0;              // 0: the stage's design size
  int height = 0;
  // When set, what the window shows is read back and written here as PNG once the
  // game has run `shotAfterFrames` frames (a check that the window really shows it).
  std::string shotFile;
  int shotAfterFrames = 48;
  WindowBackend backend = defaultWindowBackend();
};

// Runs the game in a window on the real clock until the window closes or the game
// exits: SDL events, then one runtime frame, then drawing, paced at the stage's frame
// rate. Returns the process exit code.
int runWindow(const runtime::StagePtr& stage, const WindowOptions& options);

}  // namespace platform
