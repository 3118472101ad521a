/*
 * Paints, measures and hit-tests compiled drawings with cairo. All three take the groups in order,
 * fill before strokes, and rebuild each path through appendPath, skipping paths of fewer than two
 * segments. Drawing goes to the caller's context, while measuring and hit-testing use the shared
 * one from probe(). Bounds come from measure when the drawing is compiled, and hitTest uses them
 * as a first filter.
 */
#include <cairo.h>

#include <cmath>

#include "runtime/display/DrawContext.h"
#include "runtime/display/GraphicsCompiled.h"

namespace runtime {

using Seg = Graphics::Compiled::Seg;

namespace {

// A context on an unbounded recording surface for geometric questions (extents, hits);
// nothing is ever drawn into it.
cairo_t* probe() {
  struct Probe {
    cairo_surface_t* surface = cairo_recording_surface_create(CAIRO_CONTENT_ALPHA, nullptr);
    cairo_t* cr = cairo_create(surface);
    ~Probe() {
      cairo_destroy(cr);
      cairo_surface_destroy(surface);
    }
  };
  static Probe p;
  // Only the path is reset; line width, caps and fill rule stay from the last user, so callers set
  // those they depend on.
  cairo_new_path(p.cr);
  return p.cr;
}

// Splits the colour into bytes scaled to 0..1: 0xFF8000 gives 1, about 0.502 and 0.
void setColor(cairo_t* cr, std::uint32_t rgb, double alpha) {
  cairo_set_source_rgba(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0,
                        std::clamp(alpha, 0.0, 1.0));
}

void setPaint(cairo_t* cr, const Graphics::Compiled::Paint& p) {
  if (!p.gradient) {
    setColor(cr, p.color, p.alpha);
    return;
  }
  // The gradient square spans -819.2..819.2; the matrix maps it into local units.
  cairo_pattern_t* pat =
      p.radial ? cairo_pattern_create_radial(0, 0, 0, 0, 0, 819.2) : cairo_pattern_create_linear(-819.2, 0, 819.2, 0);
  // A ratio of 51 becomes offset 0.2; values outside the range are clamped.
  for (auto& s : p.stops) {
    std::uint32_t c = s.color;
    cairo_pattern_add_color_stop_rgba(pat, std::clamp(s.ratio / 255.0, 0.0, 1.0), ((c >> 16) & 0xFF) / 255.0,
                                      ((c >> 8) & 0xFF) / 255.0, (c & 0xFF) / 255.0, std::clamp(s.alpha, 0.0, 1.0));
  }
  // Cairo's pattern matrix goes from user space to pattern space, the opposite of p.matrix, hence
  // the inverse.
  Matrix inv = p.matrix.inverted();
  cairo_matrix_t cm;
  cairo_matrix_init(&cm, inv.a, inv.b, inv.c, inv.d, inv.tx, inv.ty);
  cairo_pattern_set_matrix(pat, &cm);
  cairo_pattern_set_extend(pat, CAIRO_EXTEND_PAD);
  cairo_set_source(cr, pat);
  // The context holds its own reference to the pattern, so this one is released.
  cairo_pattern_destroy(pat);
}

Rect fromExtents(double x1, double y1, double x2, double y2) { return {x1, y1, x2 - x1, y2 - y1}; }

}  // namespace

// Adds to whatever path is there, so callers start with cairo_new_path.
void Graphics::Compiled::appendPath(cairo_t* cr, const std::vector<Seg>& segs) {
  for (auto& s : segs) {
    switch (s.op) {
      case Seg::Op::Move:
        cairo_move_to(cr, s.x, s.y);
        break;
      case Seg::Op::Line:
        cairo_line_to(cr, s.x, s.y);
        break;
      case Seg::Op::Cubic:
        cairo_curve_to(cr, s.x1, s.y1, s.x2, s.y2, s.x, s.y);
        break;
      case Seg::Op::Close:
        cairo_close_path(cr);
        break;
    }
  }
}

void Graphics::Compiled::setStrokeStyle(cairo_t* cr, const Stroke& s, double hairlineWidth) {
  cairo_set_line_width(cr, s.width > 0 ? s.width : hairlineWidth);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
}

Rect Graphics::Compiled::measure(const Compiled& c) {
  cairo_t* cr = probe();
  Rect r;
  double x1, y1, x2, y2;
  for (auto& g : c.groups) {
    if (g.filled && g.fill.size() > 1) {
      cairo_new_path(cr);
      appendPath(cr, g.fill);
      cairo_path_extents(cr, &x1, &y1, &x2, &y2);
      r = r.united(fromExtents(x1, y1, x2, y2));
    }
    for (auto& s : g.strokes) {
      if (s.segs.size() < 2) continue;
      cairo_new_path(cr);
      // No device scale is known here, so a hairline counts as one unit wide; hitTest does the
      // same, which keeps bounds and hits in agreement.
      setStrokeStyle(cr, s, 1.0);
      appendPath(cr, s.segs);
      cairo_stroke_extents(cr, &x1, &y1, &x2, &y2);
      r = r.united(fromExtents(x1, y1, x2, y2));
    }
  }
  cairo_new_path(cr);
  return r;
}

bool Graphics::hitTest(Point local) const {
  const Compiled& c = compiled();
  if (!c.bounds.contains(local)) return false;
  cairo_t* cr = probe();
  bool hit = false;
  for (auto it = c.groups.begin(); it != c.groups.end() && !hit; ++it) {
    if (it->filled && it->fill.size() > 1) {
      cairo_new_path(cr);
      // With even-odd, a point inside two nested rectangles is in a hole and misses the fill.
      cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
      Compiled::appendPath(cr, it->fill);
      // Only the shape counts: a fill with alpha 0 is hit as well.
      hit = cairo_in_fill(cr, local.x, local.y);
    }
    for (auto& s : it->strokes) {
      if (hit) break;
      if (s.segs.size() < 2) continue;
      cairo_new_path(cr);
      Compiled::setStrokeStyle(cr, s, 1.0);
      Compiled::appendPath(cr, s.segs);
      hit = cairo_in_stroke(cr, local.x, local.y);
    }
  }
  cairo_new_path(cr);
  return hit;
}

void Graphics::draw(DrawContext& ctx) const {
  const Compiled& c = compiled();
  if (c.groups.empty()) return;
  cairo_t* cr = ctx.cairo();
  // One device pixel in local units: at scale 2 the line is 0.5 wide.
  double hairline = ctx.deviceScale() > 0 ? 1.0 / ctx.deviceScale() : 1.0;
  // Keeps the source, line style and fill rule set below from leaking into later drawing on this
  // context.
  cairo_save(cr);
  for (auto& g : c.groups) {
    if (g.filled && g.fill.size() > 1) {
      cairo_new_path(cr);
      cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
      Compiled::appendPath(cr, g.fill);
      setPaint(cr, g.paint);
      cairo_fill(cr);
    }
    for (auto& s : g.strokes) {
      if (s.segs.size() < 2) continue;
      cairo_new_path(cr);
      Compiled::setStrokeStyle(cr, s, hairline);
      Compiled::appendPath(cr, s.segs);
      setColor(cr, s.color, s.alpha);
      cairo_stroke(cr);
    }
  }
  cairo_restore(cr);
}

}  // namespace runtime
