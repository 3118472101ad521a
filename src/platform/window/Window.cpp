/*
 * Draws the stage into a cairo image and shows it through one SDL texture stretched over the
 * window. A frame goes from choosing a scale, through sizing the texture and rendering, to
 * uploading the damaged rectangles and presenting. The texture must be settled before rendering,
 * because replacing it invalidates the renderer's earlier output and so decides what has to be
 * drawn. Opening must succeed before anything is presented, since the later steps use the window
 * and renderer it creates.
 */
#include "platform/window/Window.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

namespace platform {

// Goes from dependent to owner: destroying a renderer frees its textures, so the texture has to go
// first. The null tests cover a window that was never opened or whose open stopped halfway.
Window::~Window() {
  if (m_texture) SDL_DestroyTexture(m_texture);
  if (m_renderer) SDL_DestroyRenderer(m_renderer);
  if (m_window) SDL_DestroyWindow(m_window);
  if (m_arrow) SDL_FreeCursor(m_arrow);
  if (m_hand) SDL_FreeCursor(m_hand);
}

// A failure leaves what was already created in the members, for the destructor to release.
Status Window::open(const std::string& title, int width, int height) {
  m_window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                              SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!m_window) return Status::failure(std::string("cannot open a window: ") + SDL_GetError());
  // The frame is finished by cairo; the renderer only stretches and presents it, so a
  // software renderer (no GPU, Xvfb) serves as well.
  m_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!m_renderer) m_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_SOFTWARE);
  if (!m_renderer) return Status::failure(std::string("cannot present to the window: ") + SDL_GetError());
  // SDL reads this hint when a texture is created, so it must be set before ensureTexture first
  // runs.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  m_arrow = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
  m_hand = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND);
  return Status::success();
}

void Window::size(int& width, int& height) const { SDL_GetWindowSize(m_window, &width, &height); }

double Window::scaleForDrawable(const runtime::Stage& stage) const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(m_renderer, &w, &h);
  const double fit = std::max(w / stage.stageWidth(), h / stage.stageHeight());
  // Rounds to the nearest quarter: a fit of 1.3 becomes 5.2, then 5, then 1.25. Outside 0.5 to 3
  // the image stops following the window and the stretch does the rest.
  return std::clamp(std::round(fit * 4) / 4, 0.5, 3.0);
}

bool Window::ensureTexture(int width, int height) {
  // The null test also makes a failed creation be tried again at the same size.
  if (m_texture && width == m_textureW && height == m_textureH) return true;
  if (m_texture) SDL_DestroyTexture(m_texture);
  // cairo's ARGB32 is a native-endian 32-bit word, which SDL calls ARGB8888.
  m_texture = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width, height);
  m_textureW = width;
  m_textureH = height;
  // A new texture holds nothing yet: the next frame must be drawn and sent whole.
  m_renderer2d.invalidateAll();
  return m_texture != nullptr;
}

void Window::present(const runtime::Stage& stage) {
  m_scale = scaleForDrawable(stage);
  const int w = std::max(1, static_cast<int>(std::lround(stage.stageWidth() * m_scale)));
  const int h = std::max(1, static_cast<int>(std::lround(stage.stageHeight() * m_scale)));
  if (!ensureTexture(w, h)) return;
  const auto& damage = m_renderer2d.renderFrame(stage, m_scale, stage.stageWidth(), stage.stageHeight());
  cairo_surface_t* image = m_renderer2d.frame();
  if (!image) return;
  // Completes any pending cairo drawing before the pixels are read directly.
  cairo_surface_flush(image);
  const unsigned char* pixels = cairo_image_surface_get_data(image);
  const int stride = cairo_image_surface_get_stride(image);
  const int iw = cairo_image_surface_get_width(image), ih = cairo_image_surface_get_height(image);
  // Limited to both image and texture, so an upload neither reads past the one nor writes past the
  // other.
  const runtime::IntRect whole{0, 0, std::min(iw, w), std::min(ih, h)};
  for (const runtime::IntRect& d : damage) {
    runtime::IntRect r = d.intersected(whole);
    if (r.empty()) continue;
    SDL_Rect rect{r.x, r.y, r.w, r.h};
    // Four bytes a pixel: with a stride of 3200, x 3 and y 2 start at byte 6412.
    SDL_UpdateTexture(m_texture, &rect, pixels + static_cast<std::ptrdiff_t>(r.y) * stride + r.x * 4, stride);
  }
  SDL_RenderClear(m_renderer);
  // Stretched over the whole window in both directions.
  SDL_RenderCopy(m_renderer, m_texture, nullptr, nullptr);
  SDL_RenderPresent(m_renderer);
}

Status Window::saveScreenshot(const std::string& file) const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(m_renderer, &w, &h);
  // RGB24 ignores the top byte of a pixel, so the PNG carries no transparency.
  cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
  cairo_surface_flush(out);
  int rc = SDL_RenderReadPixels(m_renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, cairo_image_surface_get_data(out),
                                cairo_image_surface_get_stride(out));
  // The pixels were written behind cairo's back; it must be told before it uses them.
  cairo_surface_mark_dirty(out);
  Status s = Status::success();
  if (rc != 0) {
    s = Status::failure(std::string("cannot read the window back: ") + SDL_GetError());
  } else if (cairo_surface_write_to_png(out, file.c_str()) != CAIRO_STATUS_SUCCESS) {
    s = Status::failure("cannot write " + file);
  }
  cairo_surface_destroy(out);
  return s;
}

// Calls SDL only on a change. The stored -1 equals neither 0 nor 1, so the first call sets both.
void Window::updateCursor(bool visible, bool hand) {
  if (static_cast<int>(visible) != m_cursorShown) {
    SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
    m_cursorShown = visible;
  }
  if (static_cast<int>(hand) != m_cursorHand) {
    SDL_Cursor* c = hand ? m_hand : m_arrow;
    // A system cursor may not have been created; the current one then stays, and the choice still
    // counts as made.
    if (c) SDL_SetCursor(c);
    m_cursorHand = hand;
  }
}

}  // namespace platform
