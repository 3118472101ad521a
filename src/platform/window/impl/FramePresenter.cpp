/*
 * Puts finished cairo frames on an SDL window in one of two ways, chosen when the presenter is
 * made. One uploads to a streaming texture and lets SDL's renderer stretch it; the other writes
 * into the window's own surface, copying rectangles when size and pixel layout agree and
 * stretching the whole frame when they don't. A caller of the second way may also draw straight
 * into the window's pixels, and showing that same image then skips the copy. A helper thread
 * touches those pixels at the start, so the surface path waits for it before using them.
 */
#include "platform/window/impl/FramePresenter.h"

#include <cairo.h>

#include <algorithm>
#include <cstring>
#include <thread>

#include <unistd.h>

namespace platform {

WindowBackend defaultWindowBackend() {
#if defined(__ANDROID__) || defined(__APPLE__)
  return WindowBackend::Texture;
#else
  return WindowBackend::Surface;
#endif
}

const char* backendName(WindowBackend b) { return b == WindowBackend::Texture ? "texture" : "surface"; }

// Leaves out untouched when the text is not recognised.
bool parseBackend(const std::string& text, WindowBackend& out) {
  if (text == "texture") out = WindowBackend::Texture;
  else if (text == "surface") out = WindowBackend::Surface;
  else return false;
  return true;
}

namespace {

runtime::IntRect frameRect(cairo_surface_t* frame) {
  return {0, 0, cairo_image_surface_get_width(frame), cairo_image_surface_get_height(frame)};
}

// Owns the renderer it is given, and the texture made from it, which must be destroyed first.
class TexturePresenter : public FramePresenter {
 public:
  explicit TexturePresenter(SDL_Renderer* r) : m_renderer(r) {}
  ~TexturePresenter() override {
    if (m_texture) SDL_DestroyTexture(m_texture);
    SDL_DestroyRenderer(m_renderer);
  }
  void outputSize(int& w, int& h) const override { SDL_GetRendererOutputSize(m_renderer, &w, &h); }

  void show(cairo_surface_t* frame, const std::vector<runtime::IntRect>& damage, bool whole) override {
    const runtime::IntRect all = frameRect(frame);
    if (!m_texture || all.w != m_w || all.h != m_h) {
      if (m_texture) SDL_DestroyTexture(m_texture);
      // cairo's ARGB32 is a native-endian 32-bit word, which SDL calls ARGB8888.
      m_texture = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, all.w, all.h);
      m_w = all.w;
      m_h = all.h;
      // The new texture has none of the earlier frames in it, so the damage list alone would leave
      // the rest undefined.
      whole = true;
      // The size is already stored, but the null texture makes the next call try again.
      if (!m_texture) return;
    }
    const unsigned char* pixels = cairo_image_surface_get_data(frame);
    const int stride = cairo_image_surface_get_stride(frame);
    auto upload = [&](const runtime::IntRect& d) {
      // Clipped to the frame, so a rectangle reaching over its edge cannot read outside the
      // pixels.
      const runtime::IntRect r = d.intersected(all);
      if (r.empty()) return;
      SDL_Rect rect{r.x, r.y, r.w, r.h};
      SDL_UpdateTexture(m_texture, &rect, pixels + static_cast<std::ptrdiff_t>(r.y) * stride + r.x * 4, stride);
    };
    if (whole) upload(all);
    else
      for (const auto& d : damage) upload(d);
    SDL_RenderClear(m_renderer);
    // Stretched over the whole window in both directions.
    SDL_RenderCopy(m_renderer, m_texture, nullptr, nullptr);
    SDL_RenderPresent(m_renderer);
  }

  bool readBack(cairo_surface_t* out, std::string& error) const override {
    cairo_surface_flush(out);
    int rc = SDL_RenderReadPixels(m_renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, cairo_image_surface_get_data(out),
                                  cairo_image_surface_get_stride(out));
    cairo_surface_mark_dirty(out);
    if (rc != 0) error = std::string("cannot read the window back: ") + SDL_GetError();
    return rc == 0;
  }

 private:
  SDL_Renderer* m_renderer;
  SDL_Texture* m_texture = nullptr;
  int m_w = 0, m_h = 0;
};

// Works on the window's own surface, which SDL owns and replaces on a resize; it is therefore
// fetched again on each use and never freed here. The public methods and the destructor begin with
// settle, as the warm-up thread may still be writing to the pixels.
class SurfacePresenter : public FramePresenter {
 public:
  explicit SurfacePresenter(SDL_Window* w) : m_window(w) { warmUp(); }
  ~SurfacePresenter() override {
    // Destroying a std::thread that is still joinable ends the program, so the join cannot be left
    // out.
    settle();
    letGoOfView();
  }
  SurfacePresenter(const SurfacePresenter&) = delete;
  SurfacePresenter& operator=(const SurfacePresenter&) = delete;

  cairo_surface_t* drawTarget() override {
    settle();
    SDL_Surface* s = SDL_GetWindowSurface(m_window);
    // Pixels that must be locked to be written, or laid out otherwise, are written by show.
    if (!s || !cairoLayout(s) || SDL_MUSTLOCK(s)) {
      letGoOfView();
      return nullptr;
    }
    // Compares size and stride as well as the address, because a new surface may be placed where
    // the old one was.
    if (m_view && m_viewOf == s->pixels && cairo_image_surface_get_width(m_view) == s->w &&
        cairo_image_surface_get_height(m_view) == s->h && cairo_image_surface_get_stride(m_view) == s->pitch)
      return m_view;
    // A resize replaces the surface and its pixels.
    letGoOfView();
    m_view = cairo_image_surface_create_for_data(static_cast<unsigned char*>(s->pixels), CAIRO_FORMAT_ARGB32, s->w,
                                                 s->h, s->pitch);
    if (cairo_surface_status(m_view) != CAIRO_STATUS_SUCCESS) {
      letGoOfView();
      return nullptr;
    }
    m_viewOf = s->pixels;
    return m_view;
  }

  void outputSize(int& w, int& h) const override {
    settle();
    SDL_Surface* s = SDL_GetWindowSurface(m_window);
    // Without a surface the size is 1 by 1, so callers never get zero from here.
    w = s ? s->w : 1;
    h = s ? s->h : 1;
  }

  void show(cairo_surface_t* frame, const std::vector<runtime::IntRect>& damage, bool whole) override {
    settle();
    // Asked for anew each time: a resize replaces the surface.
    SDL_Surface* target = SDL_GetWindowSurface(m_window);
    if (!target) return;
    const runtime::IntRect all = frameRect(frame);
    const bool sameSize = target->w == all.w && target->h == all.h;
    const bool sameLayout = cairoLayout(target);
    // A stretched frame touches the whole window, so damage is ignored and the full surface is
    // sent.
    if (!sameSize || !sameLayout) {
      stretch(frame, target, sameLayout);
      SDL_UpdateWindowSurface(m_window);
      return;
    }
    std::vector<runtime::IntRect> rects = whole ? std::vector<runtime::IntRect>{all} : damage;
    // A member, so its storage is reused from frame to frame.
    m_rects.clear();
    const unsigned char* src = cairo_image_surface_get_data(frame);
    const int srcStride = cairo_image_surface_get_stride(frame);
    if (SDL_MUSTLOCK(target)) SDL_LockSurface(target);
    auto* dst = static_cast<unsigned char*>(target->pixels);
    // True when the frame is the view from drawTarget: source and destination are then the same
    // memory, and only the rectangles need sending.
    const bool drawnInPlace = src == dst;
    for (const auto& d : rects) {
      const runtime::IntRect r = d.intersected(all);
      if (r.empty()) continue;
      // Row by row, since the two strides may differ.
      for (int y = r.y; y < r.bottom() && !drawnInPlace; ++y) {
        std::memcpy(dst + static_cast<std::ptrdiff_t>(y) * target->pitch + r.x * 4,
                    src + static_cast<std::ptrdiff_t>(y) * srcStride + r.x * 4, static_cast<std::size_t>(r.w) * 4);
      }
      m_rects.push_back({r.x, r.y, r.w, r.h});
    }
    if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
    // With no damage left after clipping, nothing is sent and the window stays as it was.
    if (!m_rects.empty()) SDL_UpdateWindowSurfaceRects(m_window, m_rects.data(), static_cast<int>(m_rects.size()));
  }

  bool readBack(cairo_surface_t* out, std::string& error) const override {
    settle();
    SDL_Surface* s = SDL_GetWindowSurface(m_window);
    if (!s) {
      error = std::string("cannot read the window back: ") + SDL_GetError();
      return false;
    }
    cairo_surface_flush(out);
    // A view on the memory of out, not a copy: the blit converts the window's format straight into
    // it, and freeing the view leaves the pixels in place.
    SDL_Surface* view = SDL_CreateRGBSurfaceWithFormatFrom(
        cairo_image_surface_get_data(out), cairo_image_surface_get_width(out), cairo_image_surface_get_height(out), 32,
        cairo_image_surface_get_stride(out), SDL_PIXELFORMAT_RGB888);
    bool ok = view && SDL_BlitSurface(s, nullptr, view, nullptr) == 0;
    if (!ok) error = std::string("cannot read the window back: ") + SDL_GetError();
    if (view) SDL_FreeSurface(view);
    cairo_surface_mark_dirty(out);
    return ok;
  }

 private:
  // Compares the colour masks only. Alpha is left out because the window does not show it, so
  // surfaces with and without an alpha mask both pass.
  static bool cairoLayout(const SDL_Surface* s) {
    return s->format->BytesPerPixel == 4 && s->format->Rmask == 0x00FF0000 && s->format->Gmask == 0x0000FF00 &&
           s->format->Bmask == 0x000000FF;
  }
  // The view only borrows the window's pixels; destroying it does not free them.
  void letGoOfView() {
    if (m_view) cairo_surface_destroy(m_view);
    m_view = nullptr;
    m_viewOf = nullptr;
  }

  // The frame stretched over the whole window (exact fit): by cairo, smoothly, when the
  // window's pixels are laid out as cairo's; by SDL otherwise.
  static void stretch(cairo_surface_t* frame, SDL_Surface* target, bool cairoLayout) {
    const int fw = cairo_image_surface_get_width(frame), fh = cairo_image_surface_get_height(frame);
    if (SDL_MUSTLOCK(target)) SDL_LockSurface(target);
    if (cairoLayout) {
      cairo_surface_t* out = cairo_image_surface_create_for_data(
          static_cast<unsigned char*>(target->pixels), CAIRO_FORMAT_RGB24, target->w, target->h, target->pitch);
      cairo_t* cr = cairo_create(out);
      // Must come before the source is set, as cairo fixes a source's placement by the transform
      // in force then. An 800 wide frame on a 1200 wide window gives 1.5.
      cairo_scale(cr, static_cast<double>(target->w) / fw, static_cast<double>(target->h) / fh);
      cairo_set_source_surface(cr, frame, 0, 0);
      cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
      // Bilinear samples at the border repeat the edge pixels instead of blending with
      // transparency outside the frame.
      cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
      // Replaces the old window pixels instead of blending the frame over them.
      cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
      cairo_paint(cr);
      cairo_destroy(cr);
      cairo_surface_destroy(out);
    }
    // Unlocked before the SDL path below, since SDL does not allow blits on a locked surface.
    if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
    if (cairoLayout) return;
    SDL_Surface* view =
        SDL_CreateRGBSurfaceWithFormatFrom(cairo_image_surface_get_data(frame), fw, fh, 32,
                                           cairo_image_surface_get_stride(frame), SDL_PIXELFORMAT_ARGB8888);
    if (!view) return;
    // SDL blends surfaces that have alpha by default, which would mix the previous frame into this
    // one.
    SDL_SetSurfaceBlendMode(view, SDL_BLENDMODE_NONE);
    SDL_BlitScaled(view, nullptr, target, nullptr);
    SDL_FreeSurface(view);
  }

  // The window's pixels are fresh shared memory: the first frame written into them took a
  // page fault a page (9 to 11 ms at 2048 x 1360). A thread of its own touches each page,
  // keeping the bytes as they are, while the first frame's logic runs; every use of the
  // surface (which a resize frees) waits for it first.
  void warmUp() {
    SDL_Surface* s = SDL_GetWindowSurface(m_window);
    if (!s || !s->pixels || SDL_MUSTLOCK(s)) return;
    // Volatile, because a compiler could otherwise drop a byte assigned to itself as having no
    // effect.
    auto* bytes = static_cast<volatile unsigned char*>(s->pixels);
    const auto size = static_cast<std::size_t>(s->pitch) * static_cast<std::size_t>(s->h);
    const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    m_warming = std::thread([bytes, size, page] {
      // One byte a page is enough: a pitch of 8192 and 1360 rows make 11141120 bytes, so 2720
      // writes with 4096-byte pages.
      for (std::size_t at = 0; at < size; at += page) bytes[at] = bytes[at];
    });
  }
  // Without the wait, the thread could write an old byte back over a new frame or touch freed
  // pixels. After the first join the thread is no longer joinable, so later calls cost almost
  // nothing. Const methods call it too, hence the mutable thread.
  void settle() const {
    if (m_warming.joinable()) m_warming.join();
  }

  SDL_Window* m_window;
  std::vector<SDL_Rect> m_rects;
  cairo_surface_t* m_view = nullptr;  // the window's pixels as drawTarget gave them
  const void* m_viewOf = nullptr;     // the pixels it views
  mutable std::thread m_warming;
};

}  // namespace

std::unique_ptr<FramePresenter> makePresenter(WindowBackend backend, SDL_Window* window, std::string& error) {
  if (backend == WindowBackend::Surface) {
    // The system's own window pixels (X11 shared memory and the like), not a surface SDL
    // emulates through a GL renderer, which would bring the whole GL stack back.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // Comes after the hint, which SDL consults when it first creates the surface, and turns a
    // missing surface into an error before a presenter exists.
    if (!SDL_GetWindowSurface(window)) {
      error = std::string("the window has no surface: ") + SDL_GetError();
      return nullptr;
    }
    return std::make_unique<SurfacePresenter>(window);
  }
  SDL_Renderer* r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  // Falls back to software when no accelerated renderer with vsync can be made.
  if (!r) r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (!r) {
    error = std::string("cannot present to the window: ") + SDL_GetError();
    return nullptr;
  }
  // The presenter takes over the renderer and destroys it; the window stays the caller's and must
  // outlive the presenter.
  return std::make_unique<TexturePresenter>(r);
}

}  // namespace platform
