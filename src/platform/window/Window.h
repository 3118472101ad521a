#pragma once
#include <SDL.h>

#include <memory>
#include <string>

#include "platform/files/Status.h"
#include "runtime/display/Stage.h"
#include "runtime/render/Renderer.h"

typedef struct _cairo_surface cairo_surface_t;

namespace platform {

// The game's SDL window. The stage is drawn with cairo into an image at design size
// times the internal scale; the image goes up to a streaming texture that is stretched
// over the whole window (exactFit: the aspect ratio is not kept). SDL's renderer only
// presents that one texture.
class Window {
 public:
  Window() = default;
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  Status open(const std::string& title, int width, int height);
  SDL_Window* sdlWindow() const { return m_window; }
  // The window's size in window coordinates (as mouse events give them).
  void size(int& width, int& height) const;

  // Draws the stage into the frame image and shows it; only the regions the renderer
  // redrew go up to the texture.
  void present(const runtime::Stage& stage);
  // The image last shown, or null before the first frame.
  cairo_surface_t* frameImage() const { return m_renderer2d.frame(); }
  double internalScale() const { return m_scale; }

  // Reads back what the window shows and writes it as PNG.
  Status saveScreenshot(const std::string& file) const;

  // Shows or hides the system pointer, and picks the hand or the arrow.
  void updateCursor(bool visible, bool hand);

 private:
  // The scale at which the frame image is drawn: about the window's pixel size, in steps
  // of a quarter, so a window being resized does not make a new texture on every pixel.
  double scaleForDrawable(const runtime::Stage& stage) const;
  bool ensureTexture(int width, int height);

  SDL_Window* m_window = nullptr;
  SDL_Renderer* m_renderer = nullptr;
  SDL_Texture* m_texture = nullptr;
  runtime::Renderer m_renderer2d;
  double m_scale = 1;
  int m_textureW = 0, m_textureH = 0;
  SDL_Cursor* m_arrow = nullptr;
  SDL_Cursor* m_hand = nullptr;
  int m_cursorShown = -1;  // unknown at start
  int m_cursorHand = -1;
};

}  // namespace platform
