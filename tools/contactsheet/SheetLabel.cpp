/*
 * Draws one run of text onto a cairo context through a Pango layout that lives only for this call.
 */
#include "SheetLabel.h"

#include <pango/pangocairo.h>

namespace contactsheet {

void drawLabel(cairo_t* cr, const std::string& text, double x, double y, double maxWidth, double size) {
  PangoLayout* layout = pango_cairo_create_layout(cr);
  PangoFontDescription* font = pango_font_description_from_string("Sans");
  // Pango measures in units of 1/PANGO_SCALE, so the size here and the width below are both scaled
  // up.
  pango_font_description_set_absolute_size(font, size * PANGO_SCALE);
  pango_layout_set_font_description(layout, font);
  pango_layout_set_width(layout, static_cast<int>(maxWidth * PANGO_SCALE));
  pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_END);
  pango_layout_set_text(layout, text.c_str(), -1);
  // Saved so that the label's colour does not leak into the caller's later drawing.
  cairo_save(cr);
  cairo_move_to(cr, x, y);
  cairo_set_source_rgb(cr, 0.17, 0.23, 0.40);
  pango_cairo_show_layout(cr, layout);
  cairo_restore(cr);
  pango_font_description_free(font);
  g_object_unref(layout);
}

}  // namespace contactsheet
