#pragma once
#include <cairo.h>

#include <string>

namespace contactsheet {

// One line of text with its top-left corner at (x, y), cut to `maxWidth`.
void drawLabel(cairo_t* cr, const std::string& text, double x, double y, double maxWidth, double size);

}  // namespace contactsheet
