/*
 * Recolours an image in place: each pixel is unpremultiplied, put through the matrix in integer
 * arithmetic, then premultiplied again. An identity matrix or an unusable image returns before any
 * pixel is written.
 */
#include "runtime/filters/ColorMatrixFilter.h"

#include <cmath>

#include "runtime/filters/ImagePixels.h"

namespace runtime {

using namespace filters_detail;

void ColorMatrixFilter::apply(cairo_surface_t* image) const {
  if (m_matrix == kIdentity) return;
  ImagePixels px(image);
  if (!px.ok()) return;

  // Factors in 16.16 fixed point; offsets scaled likewise, with the rounding half folded in.
  std::int64_t k[20];
  for (int i = 0; i < 20; ++i) {
    const bool offset = i % 5 == 4;
    k[i] = std::llround(m_matrix[static_cast<std::size_t>(i)] * 65536.0) + (offset ? 0x8000 : 0);
  }
  const auto& unpre = Unpremultiply::table();
  auto row = [&k](int r, std::int64_t cr, std::int64_t cg, std::int64_t cb, std::int64_t ca) {
    const std::int64_t* m = k + 5 * r;
    // With a factor of 0.5 and no offset, 255 gives (255 * 32768 + 0x8000) >> 16 = 128, so 127.5
    // rounds up.
    std::int64_t v = (m[0] * cr + m[1] * cg + m[2] * cb + m[3] * ca + m[4]) >> 16;
    return static_cast<std::uint32_t>(v < 0 ? 0 : v > 255 ? 255 : v);
  };

  auto recolour = [&](std::uint32_t p) {
    const std::uint32_t a = p >> 24;
    const std::uint32_t r = unpre(channel(p, 16), a), g = unpre(channel(p, 8), a), b = unpre(channel(p, 0), a);
    // An opaque image ignores the alpha row and stays at 255.
    const std::uint32_t na = px.opaque() ? 255 : row(3, r, g, b, a);
    const std::uint32_t nr = row(0, r, g, b, a), ng = row(1, r, g, b, a), nb = row(2, r, g, b, a);
    // Premultiplies by the new alpha, not the old one, since the matrix may have changed it.
    return (na << 24) | (mul255(nr, na) << 16) | (mul255(ng, na) << 8) | mul255(nb, na);
  };
  // Art is mostly empty pixels and runs of one colour: each is worked out once.
  std::uint32_t last = 0, lastOut = recolour(0);
  for (int y = 0; y < px.height(); ++y) {
    std::uint32_t* line = px.row(y);
    for (int x = 0; x < px.width(); ++x) {
      const std::uint32_t p = px.at(x, y);
      // Compares source values, not results. Pixel 0 is worked out beforehand because offsets can
      // make empty pixels visible.
      if (p != last) {
        last = p;
        lastOut = recolour(p);
      }
      line[x] = lastOut;
    }
  }
  px.markDirty();
}

}  // namespace runtime
