#pragma once
#include <SDL.h>

#include <memory>
#include <string>

#include "platform/files/Status.h"
#include "platform/window/impl/FramePresenter.h"
#include "runtime/display/Stage.h"
#include "runtime/render/Renderer.h"

typedef struct _cairo_surface cairo_surface_t;

namespace platform {

// The game's SDL window. The stage is drawn with cairo into an image at design size
// times the internal scale, and the image is stretched over the whole window (exactFit:
// the aspect ratio is not kept) by the window's backend (FramePresenter). A frame in
// which nothing changed sends nothing; otherwise only the regions the renderer redrew
// are sent.
class Window {
 public:
  Window() = default;
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  Status open(const std::string& title, int width, int height, WindowBackend backend = defaultWindowBackend());
  // The icon the desktop shows for the window (ARGB32, premultiplied as cairo draws it).
  void setIcon(cairo_surface_t* image);
  SDL_Window* sdlWindow() const { return m_window; }
  WindowBackend backend() const { return m_backend; }
  // The window's size in window coordinates (as mouse events give them).
  void size(int& width, int& height) const;
  // Window events that need the next frame sent whole (shown again, resized).
  void handle(const SDL_Event& event);

  // Draws the stage into the frame image and shows what changed.
  void present(const runtime::Stage& stage);
  // Spare time after a frame: draws ahead what the next frames will need.
  double prepareAhead(const runtime::Stage& stage);
  // What the last present cost and did.
  struct PresentStats {
    double drawMs = 0;  // the renderer's frame
    double showMs = 0;  // sending it to the screen
    long long damagedPixels = 0;
    bool shown = false;  // false: nothing changed, nothing was sent
  };
  const PresentStats& lastPresent() const { return m_stats; }
  // What the renderer did in the last present.
  const runtime::Renderer::FrameStats& lastFrameStats() const { return m_renderer2d.lastStats(); }
  // The regions the last present redrew.
  const std::vector<runtime::IntRect>& lastDamage() const { return m_renderer2d.lastDamage(); }
  // The image last shown, or null before the first frame.
  cairo_surface_t* frameImage() const { return m_renderer2d.frame(); }
  double internalScale() const { return m_scale; }

  // Reads back what the window shows and writes it as PNG.
  Status saveScreenshot(const std::string& file) const;

  // Shows or hides the system pointer, and picks the hand or the arrow.
  void updateCursor(bool visible, bool hand);

 private:
  // The scale at which the frame image is drawn: the window's own pixel size when it
  // has the stage's shape, else about it in steps of a quarter, so a window being resized
  // does not make a new image on every pixel.
  double scaleForDrawable(const runtime::Stage& stage) const;

  SDL_Window* m_window = nullptr;
  WindowBackend m_backend = WindowBackend::Surface;
  std::unique_ptr<FramePresenter> m_presenter;
  runtime::Renderer m_renderer2d;
  double m_scale = 1;
  bool m_sendWhole = true;
  PresentStats m_stats;
  SDL_Cursor* m_arrow = nullptr;
  SDL_Cursor* m_hand = nullptr;
  int m_cursorShown = -1;  // unknown at start
  int m_cursorHand = -1;
};

}  // namespace platform
