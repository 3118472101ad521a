#include "SheetDrawing.h"

#include <pango/pangocairo.h>

#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/render/DrawContext.h"

namespace contactsheet {

void drawTree(cairo_t* cr, const runtime::DisplayObject& node) {
  if (!node.visible() || node.alpha() <= 0) return;
  const runtime::Matrix m = node.transform();
  cairo_matrix_t cm;
  cairo_matrix_init(&cm, m.a, m.b, m.c, m.d, m.tx, m.ty);
  cairo_save(cr);
  cairo_transform(cr, &cm);
  const bool faded = node.alpha() < 1;
  if (faded) cairo_push_group(cr);
  runtime::DrawContext ctx(cr, 1.0);
  node.drawContent(ctx);
  if (auto* container = dynamic_cast<const runtime::DisplayObjectContainer*>(&node)) {
    auto kids = container->children();
    for (const auto& child : *kids)
      if (child) drawTree(cr, *child);
  }
  if (faded) {
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, node.alpha());
  }
  cairo_restore(cr);
}

void drawLabel(cairo_t* cr, const std::string& text, double x, double y, double maxWidth, double size) {
  PangoLayout* layout = pango_cairo_create_layout(cr);
  PangoFontDescription* font = pango_font_description_from_string("Sans");
  pango_font_description_set_absolute_size(font, size * PANGO_SCALE);
  pango_layout_set_font_description(layout, font);
  pango_layout_set_width(layout, static_cast<int>(maxWidth * PANGO_SCALE));
  pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_END);
  pango_layout_set_text(layout, text.c_str(), -1);
  cairo_save(cr);
  cairo_move_to(cr, x, y);
  cairo_set_source_rgb(cr, 0.17, 0.23, 0.40);
  pango_cairo_show_layout(cr, layout);
  cairo_restore(cr);
  pango_font_description_free(font);
  g_object_unref(layout);
}

}  // namespace contactsheet
