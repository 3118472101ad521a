/*
 * Owns the SDL window and carries each frame from the renderer to the screen through the
 * presenter. open() must succeed before the calls that use the window or the presenter, though
 * present() does nothing while there is no presenter. Window events and scale changes raise
 * m_sendWhole, which stays up until a frame has really been shown; otherwise present() sends only
 * the damage the renderer reports. prepareAhead() works on the same renderer between frames, using
 * the tweens' future placements.
 */
#include "platform/window/impl/Window.h"

#include <cairo.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <vector>

#include "runtime/time/Clock.h"
#include "runtime/tween/Tween.h"

namespace platform {

namespace {
double msSince(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}
}  // namespace

// The order matters: the renderer lets go of the presenter's draw target first, then the presenter
// goes while its window still exists, and the window goes last. The null checks cover an open()
// that failed part way.
Window::~Window() {
  m_renderer2d.setTarget(nullptr);
  m_presenter.reset();
  if (m_window) SDL_DestroyWindow(m_window);
  if (m_arrow) SDL_FreeCursor(m_arrow);
  if (m_hand) SDL_FreeCursor(m_hand);
}

Status Window::open(const std::string& title, int width, int height, WindowBackend backend) {
  m_window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                              SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!m_window) return Status::failure(std::string("cannot open a window: ") + SDL_GetError());
  // SDL reads this hint when a texture is created, so it is set before the presenter is made.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  std::string error;
  m_backend = backend;
  m_presenter = makePresenter(backend, m_window, error);
  // The window already created is left to the destructor.
  if (!m_presenter) return Status::failure(error);
  m_arrow = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
  m_hand = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND);
  return Status::success();
}

void Window::setIcon(cairo_surface_t* image) {
  // Drawing that cairo still holds back must reach the pixels before they are read directly.
  cairo_surface_flush(image);
  const int w = cairo_image_surface_get_width(image);
  const int h = cairo_image_surface_get_height(image);
  const int stride = cairo_image_surface_get_stride(image);
  const unsigned char* data = cairo_image_surface_get_data(image);
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!data || !icon) {
    if (icon) SDL_FreeSurface(icon);
    return;
  }
  // cairo keeps colour premultiplied by alpha; the window's icon wants it straight.
  for (int y = 0; y < h; ++y) {
    // Rows are found by each surface's own stride, as either may pad its rows.
    const auto* from = reinterpret_cast<const Uint32*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    auto* to = reinterpret_cast<Uint32*>(static_cast<unsigned char*>(icon->pixels) +
                                         static_cast<std::ptrdiff_t>(y) * icon->pitch);
    for (int x = 0; x < w; ++x) {
      const Uint32 p = from[x];
      const Uint32 a = p >> 24;
      // Alpha 0 would divide by zero below, and at alpha 255 the premultiplied and straight
      // colours are equal.
      if (a == 0 || a == 255) {
        to[x] = a == 0 ? 0 : p;
        continue;
      }
      // Adding a / 2 rounds to nearest: with alpha 128, a stored 64 gives (64 * 255 + 64) / 128 =
      // 128. The cap at 255 keeps a channel larger than its alpha from spilling into its
      // neighbour.
      auto straight = [&](int shift) {
        return std::min<Uint32>(255, (((p >> shift) & 0xff) * 255 + a / 2) / a) << shift;
      };
      to[x] = (a << 24) | straight(16) | straight(8) | straight(0);
    }
  }
  SDL_SetWindowIcon(m_window, icon);
  // SDL has made its own copy of the icon by now.
  SDL_FreeSurface(icon);
}

void Window::size(int& width, int& height) const { SDL_GetWindowSize(m_window, &width, &height); }

void Window::handle(const SDL_Event& event) {
  if (event.type != SDL_WINDOWEVENT) return;
  switch (event.window.event) {
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      m_sendWhole = true;
      break;
    default:
      break;
  }
}

double Window::scaleForDrawable(const runtime::Stage& stage) const {
  int w = 0, h = 0;
  m_presenter->outputSize(w, h);
  const double exact = w / stage.stageWidth();
  // The exact scale is taken when it also gives the drawable's height to the nearest pixel: a
  // stage of 800 x 600 on 1200 x 900 gives 1.5.
  if (exact >= 0.5 && exact <= 3 && std::lround(stage.stageHeight() * exact) == h) return exact;
  // Otherwise the larger axis ratio is rounded to a quarter. A stage of 800 x 600 on 900 x 700 has
  // ratios 1.125 and 1.167; 1.167 * 4 rounds to 5, so the scale is 1.25.
  const double fit = std::max(w / stage.stageWidth(), h / stage.stageHeight());
  return std::clamp(std::round(fit * 4) / 4, 0.5, 3.0);
}

void Window::present(const runtime::Stage& stage) {
  m_stats = {};
  if (!m_presenter) return;
  auto t0 = std::chrono::steady_clock::now();
  const double scale = scaleForDrawable(stage);
  if (scale != m_scale) m_sendWhole = true;
  m_scale = scale;
  // A frame of the window's size is drawn straight into the window's pixels: no copy of
  // its own to keep and send.
  m_renderer2d.setTarget(m_presenter->drawTarget());
  const auto& damage = m_renderer2d.renderFrame(stage, m_scale, stage.stageWidth(), stage.stageHeight());
  m_stats.drawMs = msSince(t0);
  cairo_surface_t* image = m_renderer2d.frame();
  // Returning here leaves m_sendWhole as it was, so a whole send still owed waits for the next
  // frame that has an image.
  if (!image || (damage.empty() && !m_sendWhole)) return;
  for (const auto& d : damage) m_stats.damagedPixels += d.area();
  t0 = std::chrono::steady_clock::now();
  cairo_surface_flush(image);
  m_presenter->show(image, damage, m_sendWhole);
  m_sendWhole = false;
  m_stats.shown = true;
  m_stats.showMs = msSince(t0);
}

// Builds one list of transforms per node, entry k - 1 being its place k frames from now, and hands
// the lists to the renderer. Frame 1 decides which nodes are listed; frame 2 only extends them.
double Window::prepareAhead(const runtime::Stage& stage) {
  // Tweens place their nodes by the clock: where they will stand at the next two frames.
  constexpr int kFrames = 2;
  const double now = runtime::Clock::instance().now(), frameMs = 1000 / std::max(1.0, stage.frameRate());
  std::vector<runtime::Renderer::Planned> planned;
  for (int k = 1; k <= kFrames; ++k) {
    for (auto& p : runtime::Tweens::placementsAt(now + k * frameMs)) {
      auto it = std::find_if(planned.begin(), planned.end(), [&](const auto& q) { return q.node == p.node; });
      // A node a tween stops placing before frame k is not planned there.
      if (it == planned.end()) {
        if (k > 1) continue;
        it = planned.insert(planned.end(), {p.node, {}});
      }
      // The size test keeps one transform per node and frame: if two tweens place the same node,
      // the first one listed counts.
      if (it->transforms.size() == static_cast<std::size_t>(k - 1)) it->transforms.push_back(p.transform);
    }
  }
  return m_renderer2d.prepareAhead(stage, kFrames, 6, planned);
}

// The image has the size of the presenter's output in pixels, which can differ from size() on a
// high-density display. It is destroyed on success and failure alike.
Status Window::saveScreenshot(const std::string& file) const {
  int w = 0, h = 0;
  m_presenter->outputSize(w, h);
  cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
  std::string error;
  Status s = Status::success();
  if (!m_presenter->readBack(out, error)) s = Status::failure(error);
  else if (cairo_surface_write_to_png(out, file.c_str()) != CAIRO_STATUS_SUCCESS)
    s = Status::failure("cannot write " + file);
  cairo_surface_destroy(out);
  return s;
}

// SDL is called only on a change. Both remembered states start at -1, which equals neither 0 nor
// 1, so the first call always goes through.
void Window::updateCursor(bool visible, bool hand) {
  if (static_cast<int>(visible) != m_cursorShown) {
    SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
    m_cursorShown = visible;
  }
  if (static_cast<int>(hand) != m_cursorHand) {
    SDL_Cursor* c = hand ? m_hand : m_arrow;
    // A cursor SDL could not create is null; the pointer then keeps its present shape.
    if (c) SDL_SetCursor(c);
    m_cursorHand = hand;
  }
}

}  // namespace platform
