/*
 * Draws one symbol of the clip library over a rounded tile, blue above and green below, and hands
 * the picture to the caller. The symbol is created and measured before a surface is made, so a
 * missing or empty one ends with an error text and a null image. roundedTile paints first, then
 * the renderer lays the symbol on top through a matrix that fits and centres it.
 */
#include "app/icon/AppIcon.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "runtime/clips/ClipLibrary.h"
#include "runtime/render/Renderer.h"

namespace app {
namespace {

constexpr const char* kSymbol = "TitleLogo";
constexpr int kFrame = 1;

void roundedTile(cairo_t* cr, double size) {
  const double r = size * 0.22;
  cairo_new_sub_path(cr);
  cairo_arc(cr, size - r, r, r, -M_PI / 2, 0);
  cairo_arc(cr, size - r, size - r, r, 0, M_PI / 2);
  cairo_arc(cr, r, size - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, r, r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
  cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, size);
  cairo_pattern_add_color_stop_rgb(sky, 0, 0.45, 0.80, 1.0);
  cairo_pattern_add_color_stop_rgb(sky, 0.62, 0.72, 0.91, 1.0);
  // A second stop at 0.62 makes a hard edge instead of a blend: at size 128 it lies at y = 79.36.
  cairo_pattern_add_color_stop_rgb(sky, 0.62, 0.49, 0.83, 0.36);
  cairo_pattern_add_color_stop_rgb(sky, 1, 0.36, 0.71, 0.27);
  cairo_set_source(cr, sky);
  cairo_fill(cr);
  cairo_pattern_destroy(sky);
}

}  // namespace

IconImage drawAppIcon(int size, std::string& error) {
  IconImage none(nullptr, cairo_surface_destroy);
  runtime::NodePtr node = runtime::ClipLibrary::instance().create(kSymbol);
  if (!node) {
    error = std::string("the art has no symbol ") + kSymbol;
    return none;
  }
  if (auto clip = std::dynamic_pointer_cast<runtime::MovieClip>(node)) clip->gotoAndStop(kFrame);
  const runtime::Rect b = node->getBounds(node.get());
  // The fit below divides by the width and height.
  if (b.isEmpty()) {
    error = std::string(kSymbol) + " draws nothing";
    return none;
  }
  IconImage image(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size), cairo_surface_destroy);
  cairo_t* cr = cairo_create(image.get());
  roundedTile(cr, size);
  const double inner = size * 0.86;
  const double scale = std::min(inner / b.width, inner / b.height);
  // Centre to the origin, scale, then move onto the tile. At size 128 a 200 x 100 symbol scales by
  // min(0.5504, 1.1008) = 0.5504 and is centred on (64, 71.68).
  const runtime::Matrix toTile = runtime::Matrix::translation(-(b.x + b.width / 2), -(b.y + b.height / 2))
                                     .concat(runtime::Matrix::scaling(scale, scale))
                                     .concat(runtime::Matrix::translation(size / 2.0, size * 0.56));
  runtime::RenderOptions options;
  options.useCache = false;
  runtime::Renderer(options).draw(cr, *node, toTile);
  cairo_destroy(cr);
  cairo_surface_flush(image.get());
  return image;
}

}  // namespace app
