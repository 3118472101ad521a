/*
 * Puts pixman composites and solid fills straight into a cairo image's pixels. Device rectangles
 * are shifted by the origin into image coordinates, and pixman cuts the drawing to the clip set at
 * construction. One flag records whether pixman drew last, so cairo is flushed before a run of
 * pixman calls and told of changed pixels after it. Whoever draws through cairo on the same
 * surface calls beforeCairo first.
 */
#include "runtime/render/DirectTarget.h"

#include <cairo.h>

#include <cmath>

namespace runtime::renderdetail {

pixman_image_t* wrapImage(cairo_surface_t* image) {
  if (!image || cairo_surface_get_type(image) != CAIRO_SURFACE_TYPE_IMAGE) return nullptr;
  const cairo_format_t f = cairo_image_surface_get_format(image);
  if (f != CAIRO_FORMAT_ARGB32 && f != CAIRO_FORMAT_RGB24) return nullptr;
  // No pixels are copied, so the surface must outlive the view. The x8 format makes pixman ignore
  // RGB24's unused top byte and read the pixels as opaque.
  return pixman_image_create_bits(f == CAIRO_FORMAT_ARGB32 ? PIXMAN_a8r8g8b8 : PIXMAN_x8r8g8b8,
                                  cairo_image_surface_get_width(image), cairo_image_surface_get_height(image),
                                  reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(image)),
                                  cairo_image_surface_get_stride(image));
}

DirectTarget::DirectTarget(cairo_surface_t* image, int originX, int originY, const std::vector<IntRect>* clip)
    : m_surface(image), m_x(originX), m_y(originY) {
  cairo_surface_flush(image);
  m_image = wrapImage(image);
  if (!m_image) return;
  if (clip) {
    // An empty list clips everything away, unlike a null one.
    for (const IntRect& r : *clip) m_boxes.push_back({r.x + m_x, r.y + m_y, r.right() + m_x, r.bottom() + m_y});
  } else {
    m_boxes.push_back({0, 0, cairo_image_surface_get_width(image), cairo_image_surface_get_height(image)});
  }
  pixman_region32_t region;
  pixman_region32_init_rects(&region, m_boxes.data(), static_cast<int>(m_boxes.size()));
  pixman_image_set_clip_region32(m_image, &region);
  // The image keeps its own copy of the region.
  pixman_region32_fini(&region);
}

DirectTarget::~DirectTarget() {
  // Reports any pixman drawing still pending, so the surface must still be alive here.
  beforeCairo();
  if (m_image) pixman_image_unref(m_image);
}

void DirectTarget::beforePixman() {
  if (!m_pixmanDrew) cairo_surface_flush(m_surface);
  m_pixmanDrew = true;
}

void DirectTarget::beforeCairo() {
  if (m_pixmanDrew) cairo_surface_mark_dirty(m_surface);
  m_pixmanDrew = false;
}

void DirectTarget::composite(pixman_image_t* source, int x, int y, const IntRect& shown, double alpha) {
  if (!m_image || !source) return;
  beforePixman();
  pixman_image_t* mask = nullptr;
  if (alpha < 1) {
    // The alpha as cairo turns a paint's alpha into its solid mask.
    const pixman_color_t c{0, 0, 0, static_cast<std::uint16_t>(std::lround(alpha * 65535.0))};
    mask = pixman_image_create_solid_fill(&c);
  }
  // With x = 10, shown.x = 14 and m_x = -8, source column 4 lands in image column 6.
  pixman_image_composite32(PIXMAN_OP_OVER, source, mask, m_image, shown.x - x, shown.y - y, 0, 0, shown.x + m_x,
                           shown.y + m_y, shown.w, shown.h);
  if (mask) pixman_image_unref(mask);
}

void DirectTarget::compositeMasked(pixman_image_t* source, int x, int y, pixman_image_t* mask, int mx, int my,
                                   const IntRect& shown) {
  if (!m_image || !source || !mask) return;
  beforePixman();
  pixman_image_composite32(PIXMAN_OP_OVER, source, mask, m_image, shown.x - x, shown.y - y, shown.x - mx, shown.y - my,
                           shown.x + m_x, shown.y + m_y, shown.w, shown.h);
}

void DirectTarget::fill(std::uint32_t argb, const std::vector<IntRect>* only) {
  if (!m_image) return;
  std::vector<pixman_box32_t> boxes;
  // An empty list fills nothing, while null fills the whole clip.
  if (only) {
    for (const IntRect& r : *only) boxes.push_back({r.x + m_x, r.y + m_y, r.right() + m_x, r.bottom() + m_y});
    if (boxes.empty()) return;
  }
  const std::vector<pixman_box32_t>& filled = only ? boxes : m_boxes;
  beforePixman();
  // Premultiplied, as cairo does with a source colour.
  const std::uint32_t a = argb >> 24;
  // Widens 8 bits to 16 (255 * 257 = 65535) and scales by alpha: 0x80FFFFFF gives 255 * 257 * 128
  // / 255 = 32896, equal to its alpha of 128 * 257.
  auto wide = [a](std::uint32_t v) { return static_cast<std::uint16_t>(v * 257 * a / 255); };
  const pixman_color_t c{wide((argb >> 16) & 0xFF), wide((argb >> 8) & 0xFF), wide(argb & 0xFF),
                         static_cast<std::uint16_t>(a * 257)};
  pixman_image_fill_boxes(PIXMAN_OP_SRC, m_image, &c, static_cast<int>(filled.size()), filled.data());
}

}  // namespace runtime::renderdetail
