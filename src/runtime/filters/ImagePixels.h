#pragma once
#include <cairo.h>

#include <cstdint>
#include <cstring>

namespace runtime::filters_detail {

// Direct access to the pixels of a cairo image surface. Opening flushes cairo's pending
// drawing; close() tells cairo the pixels changed.
class ImagePixels {
 public:
  explicit ImagePixels(cairo_surface_t* s) : m_surface(s) {
    if (!s || cairo_surface_status(s) != CAIRO_STATUS_SUCCESS || cairo_surface_get_type(s) != CAIRO_SURFACE_TYPE_IMAGE)
      return;
    const auto f = cairo_image_surface_get_format(s);
    if (f != CAIRO_FORMAT_ARGB32 && f != CAIRO_FORMAT_RGB24) return;
    cairo_surface_flush(s);
    m_data = cairo_image_surface_get_data(s);
    m_stride = cairo_image_surface_get_stride(s);
    m_width = cairo_image_surface_get_width(s);
    m_height = cairo_image_surface_get_height(s);
    m_opaque = f == CAIRO_FORMAT_RGB24;
  }
  bool ok() const { return m_data != nullptr && m_width > 0 && m_height > 0; }
  int width() const { return m_width; }
  int height() const { return m_height; }
  bool opaque() const { return m_opaque; }
  std::uint32_t* row(int y) const {
    return reinterpret_cast<std::uint32_t*>(m_data + static_cast<std::ptrdiff_t>(y) * m_stride);
  }
  // Premultiplied 0xAARRGGBB (an opaque format reads alpha 255).
  std::uint32_t at(int x, int y) const { return m_opaque ? (row(y)[x] | 0xFF000000u) : row(y)[x]; }
  void markDirty() const {
    if (m_data) cairo_surface_mark_dirty(m_surface);
  }

 private:
  cairo_surface_t* m_surface;
  unsigned char* m_data = nullptr;
  int m_stride = 0, m_width = 0, m_height = 0;
  bool m_opaque = false;
};

inline std::uint32_t channel(std::uint32_t p, int shift) { return (p >> shift) & 0xFFu; }

// 255 * 65536 / a, so that c * 255 / a is (c * k + 0x8000) >> 16 without a division.
struct Unpremultiply {
  std::uint32_t k[256];
  Unpremultiply() {
    k[0] = 0;
    for (std::uint32_t a = 1; a < 256; ++a) k[a] = (255u * 65536u + a / 2) / a;
  }
  std::uint32_t operator()(std::uint32_t c, std::uint32_t a) const {
    const std::uint32_t v = (c * k[a] + 0x8000u) >> 16;
    return v > 255 ? 255 : v;
  }
  static const Unpremultiply& table() {
    static const Unpremultiply t;
    return t;
  }
};

// c * a / 255, rounded, for c and a in 0..255.
inline std::uint32_t mul255(std::uint32_t c, std::uint32_t a) {
  const std::uint32_t v = c * a + 128;
  return (v + (v >> 8)) >> 8;
}

}  // namespace runtime::filters_detail
