#include "runtime/filters/GlowFilter.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "runtime/filters/BoxBlur.h"
#include "runtime/filters/ImagePixels.h"

namespace runtime {

using namespace filters_detail;

namespace {
constexpr int kMaxQuality = 15;
int passesOf(int quality) { return std::clamp(quality, 0, kMaxQuality); }
}  // namespace

double GlowFilter::margin() const {
  if (m_inner) return 0;
  const int q = passesOf(m_quality);
  return std::max(blurReach(m_blurX, q), blurReach(m_blurY, q)) + 1;
}

void GlowFilter::apply(cairo_surface_t* image) const {
  ImagePixels px(image);
  if (!px.ok() || px.opaque()) return;
  const int w = px.width(), h = px.height();

  // The plane to blur: the shape's alpha for an outer glow, its inverse for an inner one
  // (so the inner glow grows in from every edge, the image's border included).
  std::vector<std::uint8_t> plane(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
  for (int y = 0; y < h; ++y) {
    const std::uint32_t* line = px.row(y);
    std::uint8_t* out = plane.data() + static_cast<std::ptrdiff_t>(y) * w;
    for (int x = 0; x < w; ++x) {
      const auto a = static_cast<std::uint8_t>(line[x] >> 24);
      out[x] = m_inner ? static_cast<std::uint8_t>(255 - a) : a;
    }
  }
  boxBlur(plane, w, h, m_blurX, m_blurY, passesOf(m_quality), m_inner ? 255 : 0);

  // Strength and alpha turn each blurred value into the glow's opacity.
  const double gain = std::max(0.0, m_strength) * std::clamp(m_alpha, 0.0, 1.0);
  std::uint32_t level[256];
  for (int v = 0; v < 256; ++v) level[v] = static_cast<std::uint32_t>(std::min(255L, std::lround(v * gain)));
  const std::uint32_t cr = (m_color >> 16) & 0xFF, cg = (m_color >> 8) & 0xFF, cb = m_color & 0xFF;

  for (int y = 0; y < h; ++y) {
    std::uint32_t* line = px.row(y);
    const std::uint8_t* glowLine = plane.data() + static_cast<std::ptrdiff_t>(y) * w;
    for (int x = 0; x < w; ++x) {
      const std::uint32_t p = line[x];
      const std::uint32_t sa = p >> 24;
      const std::uint32_t g = level[glowLine[x]];
      std::uint32_t a, r, gr, b;
      if (!m_inner) {
        // Under the node: the glow shows where the node does not cover.
        const std::uint32_t gv = mul255(g, 255 - sa);
        const std::uint32_t keep = m_knockout ? 0 : 1;
        a = keep * sa + gv;
        r = keep * channel(p, 16) + mul255(cr, gv);
        gr = keep * channel(p, 8) + mul255(cg, gv);
        b = keep * channel(p, 0) + mul255(cb, gv);
      } else {
        // On the node, inside its alpha.
        const std::uint32_t gv = mul255(g, sa);
        const std::uint32_t rest = m_knockout ? 0 : 255 - g;
        const std::uint32_t ka = mul255(sa, rest);
        a = gv + ka;
        r = mul255(cr, gv) + mul255(channel(p, 16), rest);
        gr = mul255(cg, gv) + mul255(channel(p, 8), rest);
        b = mul255(cb, gv) + mul255(channel(p, 0), rest);
      }
      line[x] = (std::min(a, 255u) << 24) | (std::min(r, a) << 16) | (std::min(gr, a) << 8) | std::min(b, a);
    }
  }
  px.markDirty();
}

}  // namespace runtime
