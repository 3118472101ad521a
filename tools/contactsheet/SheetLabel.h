#pragma once
#include <cairo.h>

#include <string>

#include "runtime/display/DisplayObject.h"

namespace contactsheet {

// Draws a node and its visible children at the context's current transform, with the
// nodes' own transforms and alphas (filters and masks are left out on a review sheet).
void drawTree(cairo_t* cr, const runtime::DisplayObject& node);

// One line of text with its top-left corner at (x, y), cut to `maxWidth`.
void drawLabel(cairo_t* cr, const std::string& text, double x, double y, double maxWidth, double size);

}  // namespace contactsheet
