#pragma once
#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "runtime/render/IntRect.h"

typedef struct _cairo_surface cairo_surface_t;

namespace platform {

// How drawn frames reach the window.
//  - Texture: SDL's renderer, the frame uploaded (changed rectangles only) to a streaming
//    texture that is stretched over the window. On a phone the renderer is the GPU, which
//    stretches for free; on a machine without one it is a software GL stack.
//  - Surface: the window's own surface, the changed rectangles copied into it and only
//    those sent to the screen; no GL stack at all. A frame not at the window's size is
//    stretched on the CPU.
enum class WindowBackend { Texture, Surface };

// The backend a build picks when none is asked for: the GPU path on phones, the
// window surface on desktops.
WindowBackend defaultWindowBackend();
const char* backendName(WindowBackend b);
// "texture" or "surface"; false for anything else.
bool parseBackend(const std::string& text, WindowBackend& out);

class FramePresenter {
 public:
  virtual ~FramePresenter() = default;
  // The window's drawable size in pixels.
  virtual void outputSize(int& width, int& height) const = 0;
  // Puts the frame image (premultiplied ARGB32) on screen. `damage` lists the regions
  // that changed since the last call; with `whole` everything is sent.
  virtual void show(cairo_surface_t* frame, const std::vector<runtime::IntRect>& damage, bool whole) = 0;
  // Reads what the window shows into `out`, an RGB24 image of outputSize.
  virtual bool readBack(cairo_surface_t* out, std::string& error) const = 0;
  // The window's own pixels as an ARGB32 image of outputSize that a frame can be drawn
  // into in place (show then sends it without copying it); null when there is none. Valid
  // until the next call to any of these.
  virtual cairo_surface_t* drawTarget() { return nullptr; }
};

// Null with `error` set when the window cannot be presented to that way.
std::unique_ptr<FramePresenter> makePresenter(WindowBackend backend, SDL_Window* window, std::string& error);

}  // namespace platform
