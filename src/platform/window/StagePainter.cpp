/*
 * Covers the given cairo image with opaque white; the caller keeps ownership of the surface.
 */
#include "platform/window/StagePainter.h"

#include <cairo.h>

namespace platform {

void paintStage(const runtime::Stage& stage, cairo_surface_t* image, double scale) {
  (void)stage;
  (void)scale;
  cairo_t* cr = cairo_create(image);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  cairo_destroy(cr);
}

}  // namespace platform
