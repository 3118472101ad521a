#include "platform/window/impl/WindowLoop.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>

#include "platform/window/impl/InputMapper.h"
#include "platform/window/impl/Window.h"
#include "runtime/core/Runtime.h"
#include "runtime/input/Application.h"
#include "runtime/trace/Trace.h"

namespace platform {

namespace {

double nowMs() {
  return static_cast<double>(SDL_GetPerformanceCounter()) * 1000.0 / static_cast<double>(SDL_GetPerformanceFrequency());
}

// Keeps frames on a fixed beat of the real clock: each frame is due one period after
// the one before; when far behind (a stall, a debugger), the beat starts again from now
// instead of racing to catch up.
class FramePacer {
 public:
  void wait(double fps) {
    const double period = 1000.0 / std::max(fps, 1.0);
    const double now = nowMs();
    if (m_due == 0 || now - m_due > 4 * period) m_due = now;
    m_due += period;
    const double left = m_due - nowMs();
    if (left > 1) SDL_Delay(static_cast<Uint32>(left));
  }

 private:
  double m_due = 0;
};

int startVideo() {
  // On Android the back key reaches the game instead of closing the activity.
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  return SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

}  // namespace

void nameWindowClass(const std::string& appId) {
  // SDL 2 reads the window class from the environment only, when it opens the video system.
  if (appId.empty()) return;
  setenv("SDL_VIDEO_X11_WMCLASS", appId.c_str(), 0);
  setenv("SDL_VIDEO_WAYLAND_WMCLASS", appId.c_str(), 0);
}

EarlyVideo::EarlyVideo() : m_started(startVideo() == 0) {}

EarlyVideo::~EarlyVideo() {
  if (m_started) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

int runWindow(const runtime::StagePtr& stage, const WindowOptions& options) {
  nameWindowClass(options.appId);  // already named by main: then it changes nothing
  if (startVideo() != 0) {
    std::cerr << "carwash: cannot start the video system: " << SDL_GetError() << "\n";
    return 1;
  }
  int code = 0;
  {
    Window window;
    const int w = options.width > 0 ? options.width : static_cast<int>(stage->stageWidth());
    const int h = options.height > 0 ? options.height : static_cast<int>(stage->stageHeight());
    if (Status s = window.open(options.title, w, h, options.backend); !s) {
      std::cerr << "carwash: " << s.error << "\n";
      code = 1;
    } else {
      if (options.icon) window.setIcon(options.icon);
      InputMapper input(*stage);
      int ww = w, wh = h;
      window.size(ww, wh);
      input.setWindowSize(ww, wh);
      auto& app = runtime::Application::instance();
      FramePacer pacer;
      int framesRun = 0;
      bool open = true, firstShown = false;
      while (open && !app.exitRequested()) {
        SDL_Event e;
        while (open && SDL_PollEvent(&e)) {
          window.handle(e);
          open = input.handle(e);
        }
        if (!open) break;
        if (options.fps) stage->setFrameRate(*options.fps);
        runtime::Runtime::instance().frame();
        window.present(*stage);
        if (!firstShown && window.lastPresent().shown) {
          firstShown = true;
          if (options.firstFrameShown) options.firstFrameShown();
        }
        window.prepareAhead(*stage);
        window.updateCursor(runtime::Mouse::visible(), stage->wantsHandCursor());
        if (++framesRun == options.shotAfterFrames && !options.shotFile.empty()) {
          // Read back before the next frame is drawn over it.
          Status shot = window.saveScreenshot(options.shotFile);
          if (!shot) std::cerr << "carwash: " << shot.error << "\n";
          else runtime::trace("[shot] " + options.shotFile);
        }
        pacer.wait(stage->frameRate());
      }
    }
  }
  if (options.closing) options.closing();
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  return code;
}

}  // namespace platform
