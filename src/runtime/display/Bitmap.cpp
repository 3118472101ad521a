/*
 * Draws and hit-tests a shared pixel image from the local origin; without an image the bounds are
 * empty, no point hits and nothing is drawn.
 */
#include "runtime/display/Bitmap.h"

#include <cairo.h>

#include <cmath>

#include "runtime/display/DrawContext.h"

namespace runtime {

Bitmap::Bitmap(BitmapDataPtr data, bool smoothing) : m_data(std::move(data)), m_smoothing(smoothing) {}

Rect Bitmap::contentBounds() const {
  if (!m_data) return {};
  return {0, 0, static_cast<double>(m_data->width()), static_cast<double>(m_data->height())};
}

bool Bitmap::hitTestContent(Point local) const {
  if (!m_data || !contentBounds().contains(local)) return false;
  // Floor picks the pixel that covers the point, so (3.7, 0.2) reads pixel (3, 0).
  return (m_data->getPixel32(static_cast<int>(std::floor(local.x)), static_cast<int>(std::floor(local.y))) >> 24) > 0;
}

void Bitmap::drawContent(DrawContext& ctx) const {
  if (!m_data || !m_data->surface()) return;
  cairo_t* cr = ctx.cairo();
  cairo_save(cr);
  cairo_set_source_surface(cr, m_data->surface(), 0, 0);
  // The filter belongs to the source pattern, so it has to follow the call that sets the source.
  cairo_pattern_set_filter(cairo_get_source(cr), m_smoothing ? CAIRO_FILTER_GOOD : CAIRO_FILTER_NEAREST);
  cairo_rectangle(cr, 0, 0, m_data->width(), m_data->height());
  cairo_fill(cr);
  cairo_restore(cr);
}

}  // namespace runtime
