/*
 * Rewrites an image by looking up, for each pixel under the map, a source pixel shifted by two of
 * the map's channel values. The work runs from placing the map on the image, through copying the
 * source and preparing fixed-point factors, to the lookup loop. Shifted points that fall outside
 * the image are resolved by the mode. A missing map, two zero scales or an unusable surface leaves
 * the image as it was.
 */
#include "runtime/filters/DisplacementMapFilter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "runtime/filters/ImagePixels.h"

namespace runtime {

using namespace filters_detail;

namespace {

// The unpremultiplied value of one channel (numbered as below) of a premultiplied pixel.
std::uint32_t channelValue(std::uint32_t p, unsigned component) {
  // A fully transparent map pixel yields 0 for its colours, not the neutral 128, so it still
  // displaces by -scale / 2.
  const std::uint32_t a = p >> 24;
  const auto& unpre = Unpremultiply::table();
  switch (component) {
    case DisplacementMapFilter::RED:
      return unpre(channel(p, 16), a);
    case DisplacementMapFilter::GREEN:
      return unpre(channel(p, 8), a);
    case DisplacementMapFilter::BLUE:
      return unpre(channel(p, 0), a);
    case DisplacementMapFilter::ALPHA:
      return a;
    // Combined bits such as RED | GREEN (3) land here too, as the switch compares whole values.
    default:
      return 128;  // no channel: no displacement
  }
}

// Brings v into 0..n-1 for a positive n. The remainder takes the sign of v, so wrap(-3, 10) gets
// -3 and adds 10 to give 7.
int wrap(int v, int n) {
  const int m = v % n;
  return m < 0 ? m + n : m;
}

}  // namespace

DisplacementMapFilter::Mode DisplacementMapFilter::modeNamed(const char* name) {
  if (!name) return Mode::Wrap;
  if (std::strcmp(name, "clamp") == 0) return Mode::Clamp;
  if (std::strcmp(name, "ignore") == 0) return Mode::Ignore;
  if (std::strcmp(name, "color") == 0) return Mode::Color;
  return Mode::Wrap;
}

double DisplacementMapFilter::margin() const {
  // A map value of 0 moves by -128/256 of the scale; the far side reaches a little less.
  return std::ceil(std::max(std::fabs(m_scaleX), std::fabs(m_scaleY)) / 2);
}

void DisplacementMapFilter::apply(cairo_surface_t* image) const {
  if (!m_map || (m_scaleX == 0 && m_scaleY == 0)) return;
  ImagePixels px(image);
  ImagePixels map(m_map->surface());
  if (!px.ok() || !map.ok()) return;
  const int w = px.width(), h = px.height();

  double originX = 0, originY = 0;
  cairo_surface_get_device_offset(image, &originX, &originY);
  const int mapLeft = static_cast<int>(std::lround(originX + m_mapPoint.x));
  const int mapTop = static_cast<int>(std::lround(originY + m_mapPoint.y));

  // The source, read while the image is rewritten.
  std::vector<std::uint32_t> src(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  // Copied row by row because the surface's stride may be wider than 4 * w, while src is packed.
  for (int y = 0; y < h; ++y)
    std::memcpy(&src[static_cast<std::size_t>(y) * w], px.row(y), 4 * static_cast<std::size_t>(w));
  const auto srcAt = [&](int x, int y) { return src[static_cast<std::size_t>(y) * w + x]; };

  const std::uint32_t ca = static_cast<std::uint32_t>(std::lround(std::clamp(m_alpha, 0.0, 1.0) * 255));
  // Premultiplied like the pixels it replaces: red at alpha 0.5 gives ca = 128 and the pixel
  // 0x80800000.
  const std::uint32_t outsideColor = (ca << 24) | (mul255((m_color >> 16) & 0xFF, ca) << 16) |
                                     (mul255((m_color >> 8) & 0xFF, ca) << 8) | mul255(m_color & 0xFF, ca);
  // 16.16 factors: displacement = (value - 128) * scale / 256.
  const auto kx = static_cast<std::int64_t>(std::llround(m_scaleX * 256));
  // With a scale of 10 the factor is 2560: a map value of 0 gives exactly -5 pixels, 255 gives
  // 4.96, floored to 4, and 127 gives -1.
  const auto ky = static_cast<std::int64_t>(std::llround(m_scaleY * 256));

  for (int y = 0; y < h; ++y) {
    std::uint32_t* out = px.row(y);
    const int my = y - mapTop;
    // Skipping is enough to keep these pixels, since the image still holds their source values.
    if (my < 0 || my >= map.height()) continue;
    for (int x = 0; x < w; ++x) {
      const int mx = x - mapLeft;
      if (mx < 0 || mx >= map.width()) continue;
      const std::uint32_t m = map.at(mx, my);
      const std::int64_t dx = (static_cast<std::int64_t>(channelValue(m, m_componentX)) - 128) * kx;
      const std::int64_t dy = (static_cast<std::int64_t>(channelValue(m, m_componentY)) - 128) * ky;
      // Floor of the 16.16 displacement (arithmetic shift rounds toward minus infinity).
      int sx = x + static_cast<int>(dx >> 16);
      int sy = y + static_cast<int>(dy >> 16);
      if (sx >= 0 && sx < w && sy >= 0 && sy < h) {
        out[x] = srcAt(sx, sy);
        continue;
      }
      // Wrap and Clamp treat the axes separately, so clamping (-4, 3) reads (0, 3). Ignore drops
      // the whole displacement even if only one axis left the image.
      switch (m_mode) {
        case Mode::Wrap:
          out[x] = srcAt(wrap(sx, w), wrap(sy, h));
          break;
        case Mode::Clamp:
          out[x] = srcAt(std::clamp(sx, 0, w - 1), std::clamp(sy, 0, h - 1));
          break;
        case Mode::Ignore:
          out[x] = srcAt(x, y);
          break;
        case Mode::Color:
          out[x] = outsideColor;
          break;
      }
    }
  }
  px.markDirty();
}

}  // namespace runtime
