// carwash_contactsheet LIBRARY.json OUT.png [--cell N] [PREFIX...]
// Renders every symbol of an art library, each frame (or each look of a button), with its
// name, into one PNG sheet for reviewing the art. With prefixes, only the symbols whose
// names start with one of them; --cell sets the size of a drawing's cell (default 180).
#include <cairo.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "SheetLabel.h"
#include "runtime/clips/ClipLibrary.h"
#include "runtime/render/Renderer.h"

namespace {

double g_cell = 180;           // drawing area of one cell (--cell)
constexpr double kLabel = 34;  // two label lines under it
constexpr double kGap = 8;
constexpr double kMaxScale = 2;  // small symbols are shown up to twice their size

struct Entry {
  std::string symbol;
  int frame = 1;
  std::string caption;
};

bool wanted(const std::string& name, const std::vector<std::string>& prefixes) {
  if (prefixes.empty()) return true;
  return std::any_of(prefixes.begin(), prefixes.end(), [&](const std::string& p) { return name.rfind(p, 0) == 0; });
}

std::vector<Entry> entriesOf(const runtime::ClipLibrary& lib, const std::vector<std::string>& prefixes) {
  std::vector<Entry> out;
  for (const auto& name : lib.symbolNames()) {
    if (!wanted(name, prefixes)) continue;
    const auto* info = lib.info(name);
    for (int f = 1; f <= info->frames; ++f) {
      std::string caption = info->frames > 1 ? "frame " + std::to_string(f) : std::string();
      for (const auto& [label, lf] : info->labels)
        if (lf == f) caption += (caption.empty() ? "" : " ") + ("\"" + label + "\"");
      out.push_back({name, f, caption});
    }
  }
  return out;
}

// The union of a symbol's bounds over all its frames, so an animation keeps one scale.
runtime::Rect symbolBounds(const runtime::ClipLibrary& lib, const std::string& name) {
  runtime::NodePtr node = lib.create(name);
  auto clip = std::dynamic_pointer_cast<runtime::MovieClip>(node);
  runtime::Rect all = node->getBounds(node.get());
  for (int f = 2; clip && f <= clip->totalFrames(); ++f) {
    clip->gotoAndStop(f);
    const runtime::Rect b = clip->getBounds(clip.get());
    if (b.isEmpty()) continue;
    if (all.isEmpty()) {
      all = b;
      continue;
    }
    const double l = std::min(all.left(), b.left()), t = std::min(all.top(), b.top());
    const double r = std::max(all.right(), b.right()), btm = std::max(all.bottom(), b.bottom());
    all = {l, t, r - l, btm - t};
  }
  return all;
}

void drawCell(cairo_t* cr, runtime::Renderer& renderer, const runtime::ClipLibrary& lib, const Entry& e,
              const runtime::Rect& b, double x, double y) {
  cairo_rectangle(cr, x, y, g_cell, g_cell + kLabel);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_fill_preserve(cr);
  cairo_set_source_rgb(cr, 0.8, 0.84, 0.9);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);

  runtime::NodePtr node = lib.create(e.symbol);
  if (auto clip = std::dynamic_pointer_cast<runtime::MovieClip>(node)) clip->gotoAndStop(e.frame);
  if (!b.isEmpty()) {
    const double inner = g_cell - 16;
    const double scale = std::min({kMaxScale, inner / b.width, inner / b.height});
    cairo_save(cr);
    cairo_rectangle(cr, x, y, g_cell, g_cell);
    cairo_clip(cr);
    const runtime::Matrix toCell = runtime::Matrix::translation(-(b.x + b.width / 2), -(b.y + b.height / 2))
                                       .concat(runtime::Matrix::scaling(scale, scale))
                                       .concat(runtime::Matrix::translation(x + g_cell / 2, y + g_cell / 2));
    renderer.draw(cr, *node, toCell);
    cairo_translate(cr, x + g_cell / 2, y + g_cell / 2);
    cairo_scale(cr, scale, scale);
    cairo_translate(cr, -(b.x + b.width / 2), -(b.y + b.height / 2));
    // The registration point, as a small cross.
    cairo_set_source_rgba(cr, 0.9, 0.1, 0.3, 0.8);
    cairo_set_line_width(cr, 1.5 / scale);
    cairo_move_to(cr, -5 / scale, 0);
    cairo_line_to(cr, 5 / scale, 0);
    cairo_move_to(cr, 0, -5 / scale);
    cairo_line_to(cr, 0, 5 / scale);
    cairo_stroke(cr);
    cairo_restore(cr);
  }
  contactsheet::drawLabel(cr, e.symbol, x + 4, y + g_cell, g_cell - 8, 13);
  if (!e.caption.empty()) contactsheet::drawLabel(cr, e.caption, x + 4, y + g_cell + 16, g_cell - 8, 11);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> prefixes;
  for (int i = 3; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--cell" && i + 1 < argc) {
      char* end = nullptr;
      const double cell = std::strtod(argv[++i], &end);
      if (end == argv[i] || *end != '\0' || !(cell > 0)) {
        std::fprintf(stderr, "--cell wants a size in design units, not \"%s\"\n", argv[i]);
        return 2;
      }
      g_cell = std::clamp(cell, 60.0, 2000.0);
    } else {
      prefixes.push_back(arg);
    }
  }
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s LIBRARY.json OUT.png [--cell N] [PREFIX...]\n", argv[0]);
    return 2;
  }
  runtime::ClipLibrary& lib = runtime::ClipLibrary::instance();
  const bool clean = lib.load(argv[1]);  // faults are traced as they are found
  const std::vector<Entry> entries = entriesOf(lib, prefixes);
  if (entries.empty()) {
    std::fprintf(stderr, "no symbols in %s\n", argv[1]);
    return 1;
  }
  // Eight columns of the usual cells; fewer of bigger ones.
  const int columns = std::clamp(static_cast<int>(1500 / g_cell), 1, 8);
  const int rows = (static_cast<int>(entries.size()) + columns - 1) / columns;
  const int width = static_cast<int>(kGap + columns * (g_cell + kGap));
  const int height = static_cast<int>(kGap + rows * (g_cell + kLabel + kGap));
  cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cairo_t* cr = cairo_create(sheet);
  cairo_set_source_rgb(cr, 0.93, 0.95, 0.97);
  cairo_paint(cr);
  // Each drawing is drawn once, straight from its vectors: no raster cache to go stale.
  runtime::RenderOptions options;
  options.useCache = false;
  runtime::Renderer renderer(options);
  std::map<std::string, runtime::Rect> bounds;
  for (const auto& name : lib.symbolNames())
    if (wanted(name, prefixes)) bounds[name] = symbolBounds(lib, name);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const auto perRow = static_cast<std::size_t>(columns);
    const std::size_t column = i % perRow, row = i / perRow;
    const double x = kGap + static_cast<double>(column) * (g_cell + kGap);
    const double y = kGap + static_cast<double>(row) * (g_cell + kLabel + kGap);
    drawCell(cr, renderer, lib, entries[i], bounds[entries[i].symbol], x, y);
  }
  cairo_destroy(cr);
  const cairo_status_t st = cairo_surface_write_to_png(sheet, argv[2]);
  cairo_surface_destroy(sheet);
  if (st != CAIRO_STATUS_SUCCESS) {
    std::fprintf(stderr, "cannot write %s: %s\n", argv[2], cairo_status_to_string(st));
    return 1;
  }
  std::printf("%zu drawings of %zu symbols in %s%s\n", entries.size(), lib.symbolNames().size(), argv[2],
              clean ? "" : " (the library has faults, see above)");
  return 0;
}
