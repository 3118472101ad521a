/*
 * Stores pixels premultiplied in a cairo surface while callers read and write plain ARGB,
 * converting at the access. Code that touches the memory directly flushes pending cairo drawing
 * first and marks what it wrote as dirty afterwards. A change stamps the image with the next value
 * of one shared counter, so caches can compare one image's revision or the counter for all images
 * at once.
 */
#include "runtime/display/BitmapData.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace runtime {

namespace {
// Counts every change of any bitmap's pixels, so a bitmap's revision never repeats.
std::uint64_t g_changes = 0;

// Adding 127 rounds to the nearest value: channel 200 at alpha 128 is stored as 100.
std::uint32_t premultiply(std::uint32_t argb) {
  std::uint32_t a = argb >> 24;
  auto ch = [a](std::uint32_t c) { return (c * a + 127) / 255; };
  return (a << 24) | (ch((argb >> 16) & 0xFF) << 16) | (ch((argb >> 8) & 0xFF) << 8) | ch(argb & 0xFF);
}

std::uint32_t unpremultiply(std::uint32_t p) {
  std::uint32_t a = p >> 24;
  if (a == 0) return 0;
  // Low alpha loses detail: the stored 100 at alpha 128 comes back as 199, not 200. The cap keeps
  // a channel larger than its alpha from spilling into the next byte.
  auto ch = [a](std::uint32_t c) { return std::min<std::uint32_t>(255, (c * 255 + a / 2) / a); };
  return (a << 24) | (ch((p >> 16) & 0xFF) << 16) | (ch((p >> 8) & 0xFF) << 8) | ch(p & 0xFF);
}
}  // namespace

std::uint64_t BitmapData::changeClock() { return g_changes; }

BitmapData::BitmapData(int width, int height, bool transparent, std::uint32_t fillARGB)
    : m_surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(0, width), std::max(0, height))),
      m_transparent(transparent) {
  fillRect({0, 0, static_cast<double>(std::max(0, width)), static_cast<double>(std::max(0, height))}, fillARGB);
  // The fill has moved the shared counter on, but a new image starts at revision 0, just as an
  // adopted one does.
  m_revision = 0;
}

BitmapData::BitmapData(cairo_surface_t* adopted) : m_surface(adopted) {
  if (m_surface && cairo_surface_status(m_surface) == CAIRO_STATUS_SUCCESS &&
      cairo_surface_get_type(m_surface) == CAIRO_SURFACE_TYPE_IMAGE)
    m_transparent = cairo_image_surface_get_format(m_surface) != CAIRO_FORMAT_RGB24;
}

BitmapData::~BitmapData() {
  if (m_surface) cairo_surface_destroy(m_surface);
}

// A null or non-image surface counts as 0 wide, so the range checks in the pixel methods turn it
// away before its memory is touched.
int BitmapData::width() const {
  return m_surface && cairo_surface_get_type(m_surface) == CAIRO_SURFACE_TYPE_IMAGE
             ? cairo_image_surface_get_width(m_surface)
             : 0;
}

int BitmapData::height() const {
  return m_surface && cairo_surface_get_type(m_surface) == CAIRO_SURFACE_TYPE_IMAGE
             ? cairo_image_surface_get_height(m_surface)
             : 0;
}

std::uint32_t BitmapData::getPixel32(int x, int y) const {
  if (x < 0 || y < 0 || x >= width() || y >= height()) return 0;
  cairo_surface_flush(m_surface);
  const unsigned char* row = cairo_image_surface_get_data(m_surface) + y * cairo_image_surface_get_stride(m_surface);
  std::uint32_t p;
  std::memcpy(&p, row + 4 * x, 4);
  // RGB24 leaves the top byte undefined and is not premultiplied, so alpha is forced to 255.
  if (cairo_image_surface_get_format(m_surface) == CAIRO_FORMAT_RGB24) return 0xFF000000u | (p & 0xFFFFFF);
  return unpremultiply(p);
}

void BitmapData::setPixel32(int x, int y, std::uint32_t argb) {
  if (x < 0 || y < 0 || x >= width() || y >= height()) return;
  if (!m_transparent) argb |= 0xFF000000u;
  cairo_surface_flush(m_surface);
  unsigned char* row = cairo_image_surface_get_data(m_surface) + y * cairo_image_surface_get_stride(m_surface);
  std::uint32_t p = premultiply(argb);
  std::memcpy(row + 4 * x, &p, 4);
  cairo_surface_mark_dirty_rectangle(m_surface, x, y, 1, 1);
  m_revision = ++g_changes;
}

void BitmapData::fillRect(const Rect& r, std::uint32_t argb) {
  if (!m_surface || width() == 0 || height() == 0) return;
  if (!m_transparent) argb |= 0xFF000000u;
  cairo_t* cr = cairo_create(m_surface);
  // SOURCE replaces the pixels, alpha included; the default operator would blend a translucent
  // fill over the old ones.
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_rgba(cr, ((argb >> 16) & 0xFF) / 255.0, ((argb >> 8) & 0xFF) / 255.0, (argb & 0xFF) / 255.0,
                        (argb >> 24) / 255.0);
  // Whole pixels only.
  double x0 = std::floor(r.x), y0 = std::floor(r.y);
  // Partly covered pixels are filled whole: x 1.2 with width 2 ends at 3.2 and fills columns 1 to
  // 3.
  cairo_rectangle(cr, x0, y0, std::ceil(r.right()) - x0, std::ceil(r.bottom()) - y0);
  cairo_fill(cr);
  cairo_destroy(cr);
  m_revision = ++g_changes;
}

void BitmapData::markChanged() {
  if (!m_surface) return;
  cairo_surface_mark_dirty(m_surface);
  m_revision = ++g_changes;
}

}  // namespace runtime
