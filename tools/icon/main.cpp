// carwash_icon LIBRARY.json SYMBOL FRAME OUT_DIR SIZE...
// The desktop icon from the game's own art: the symbol's frame, centred on a rounded sky
// tile, written as OUT_DIR/SIZExSIZE/apps/com.studio.carwash.png for each size.
#include <cairo.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>

#include "runtime/clips/ClipLibrary.h"
#include "runtime/render/Renderer.h"

namespace {

// A whole number from `lo` to `hi`, or nullopt.
std::optional<int> wholeNumber(const char* text, int lo, int hi) {
  // from_chars reports overflow and non-numeric text through ec, and p stops at the first
  // character it cannot use. Requiring p == end therefore refuses trailing text: "48" gives 48,
  // while "48px" and an empty argument give nullopt.
  int v = 0;
  const char* end = text + std::strlen(text);
  const auto [p, ec] = std::from_chars(text, end, v);
  if (ec != std::errc() || p != end || v < lo || v > hi) return std::nullopt;
  return v;
}

void roundedTile(cairo_t* cr, double size) {
  const double r = size * 0.22;
  // Starts without a current point, so no stray line joins the first arc; cairo_arc itself draws
  // the straight edges from one corner to the next.
  cairo_new_sub_path(cr);
  cairo_arc(cr, size - r, r, r, -M_PI / 2, 0);
  cairo_arc(cr, size - r, size - r, r, 0, M_PI / 2);
  cairo_arc(cr, r, size - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, r, r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
  cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, size);
  cairo_pattern_add_color_stop_rgb(sky, 0, 0.45, 0.80, 1.0);
  cairo_pattern_add_color_stop_rgb(sky, 0.62, 0.72, 0.91, 1.0);
  // A second stop at the same offset makes a hard edge instead of a blend: on a 100-pixel tile the
  // blue ends and the green begins at y = 62.
  cairo_pattern_add_color_stop_rgb(sky, 0.62, 0.49, 0.83, 0.36);
  cairo_pattern_add_color_stop_rgb(sky, 1, 0.36, 0.71, 0.27);
  cairo_set_source(cr, sky);
  cairo_fill(cr);
  cairo_pattern_destroy(sky);
}

// `b` must not be empty, because its width and height are divisors below; main checks this before
// the first call.
bool writeIcon(const runtime::DisplayObject& node, const runtime::Rect& b, int size, const std::string& file) {
  cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
  cairo_t* cr = cairo_create(image);
  roundedTile(cr, size);
  const double inner = size * 0.86;
  // The tighter side decides, which keeps the proportions. For size 100 and bounds of 200 by 100,
  // inner is 86 and the scale is min(0.43, 0.86) = 0.43, so the art covers 86 by 43 pixels.
  const double scale = std::min(inner / b.width, inner / b.height);
  // Moves the centre of the bounds to the origin, scales there, then places it at mid-width and
  // slightly below mid-height. Art that fills the whole inner height reaches down to 0.56 + 0.43 =
  // 0.99 of the tile, so it still fits.
  const runtime::Matrix toTile = runtime::Matrix::translation(-(b.x + b.width / 2), -(b.y + b.height / 2))
                                     .concat(runtime::Matrix::scaling(scale, scale))
                                     .concat(runtime::Matrix::translation(size / 2.0, size * 0.56));
  runtime::RenderOptions options;
  options.useCache = false;
  runtime::Renderer(options).draw(cr, node, toTile);
  cairo_destroy(cr);
  // A surface that could not be created carries its error status along, so that failure is
  // reported here too.
  const cairo_status_t st = cairo_surface_write_to_png(image, file.c_str());
  cairo_surface_destroy(image);
  if (st != CAIRO_STATUS_SUCCESS)
    std::fprintf(stderr, "cannot write %s: %s\n", file.c_str(), cairo_status_to_string(st));
  return st == CAIRO_STATUS_SUCCESS;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 6) {
    std::fprintf(stderr, "usage: %s LIBRARY.json SYMBOL FRAME OUT_DIR SIZE...\n", argv[0]);
    return 2;
  }
  runtime::ClipLibrary& lib = runtime::ClipLibrary::instance();
  if (!lib.load(argv[1])) std::fprintf(stderr, "%s has faults (see above); drawing what there is\n", argv[1]);
  runtime::NodePtr node = lib.create(argv[2]);
  if (!node) {
    std::fprintf(stderr, "no symbol %s in %s\n", argv[2], argv[1]);
    return 1;
  }
  const auto frame = wholeNumber(argv[3], 1, 100000);
  if (!frame) {
    std::fprintf(stderr, "frame %s is not a whole number from 1\n", argv[3]);
    return 2;
  }
  // The frame has to be chosen before the bounds are taken, since they are measured on what the
  // node currently shows.
  if (auto clip = std::dynamic_pointer_cast<runtime::MovieClip>(node)) clip->gotoAndStop(*frame);
  const runtime::Rect b = node->getBounds(node.get());
  if (b.isEmpty()) {
    std::fprintf(stderr, "%s draws nothing\n", argv[2]);
    return 1;
  }
  // Sizes are handled in order, and the first bad size or failed write ends the run with the
  // earlier icons already on disk.
  for (int i = 5; i < argc; ++i) {
    const auto size = wholeNumber(argv[i], 8, 1024);
    if (!size) {
      std::fprintf(stderr, "icon size %s is not from 8 to 1024\n", argv[i]);
      return 2;
    }
    const std::filesystem::path dir =
        std::filesystem::path(argv[4]) / (std::to_string(*size) + "x" + std::to_string(*size)) / "apps";
    std::filesystem::create_directories(dir);
    if (!writeIcon(*node, b, *size, (dir / "com.studio.carwash.png").string())) return 1;
  }
  return 0;
}
