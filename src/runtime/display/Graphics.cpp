/*
 * Records drawing calls as a list of commands and turns that list into filled areas and stroked
 * runs when they are first needed. Public calls go through push, which drops the compiled result
 * and raises the revision, as clear does. compiled() then replays the whole list through Compiler,
 * measures the result and keeps it until the next change. drawsNothing and solidRect read the raw
 * commands instead, so they need no compile.
 */
#include "runtime/display/Graphics.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "runtime/display/GraphicsCompiled.h"

namespace runtime {

using Kind = Graphics::Command::Kind;
using Seg = Graphics::Compiled::Seg;

namespace {
// At most six values fit in v; slots not given stay 0.
Graphics::Command cmd(Kind kind, std::initializer_list<double> values = {}) {
  Graphics::Command c;
  c.kind = kind;
  std::copy(values.begin(), values.end(), c.v);
  return c;
}
}  // namespace

// The cached result and the revision must change along with the list, or bounds would answer for
// the old drawing and a holder of the revision would miss the change.
void Graphics::push(Command c) {
  m_commands.push_back(std::move(c));
  m_compiled.reset();
  ++m_revision;
}

void Graphics::clear() {
  m_commands.clear();
  m_compiled.reset();
  ++m_revision;
}

void Graphics::beginFill(std::uint32_t color, double alpha) {
  Command c = cmd(Kind::BeginFill);
  // Keeps the low 24 bits: 0xFF336699 becomes 0x336699. Opacity comes from alpha alone.
  c.color = color & 0xFFFFFF;
  c.alpha = alpha;
  push(std::move(c));
}

void Graphics::beginGradientFill(bool radial, std::vector<GradientStop> stops, const Matrix& m) {
  Command c = cmd(Kind::GradientFill);
  c.radial = radial;
  c.stops = std::move(stops);
  c.matrix = m;
  push(std::move(c));
}

void Graphics::endFill() { push(cmd(Kind::EndFill)); }

// Matches exactly beginFill, one rectangle and an optional endFill. The fill's alpha is not
// tested, so a see-through cover qualifies too.
std::optional<Rect> Graphics::solidRect() const {
  const auto& c = m_commands;
  if (c.size() < 2 || c.size() > 3 || c[0].kind != Kind::BeginFill || c[1].kind != Kind::Rect) return std::nullopt;
  if (c.size() == 3 && c[2].kind != Kind::EndFill) return std::nullopt;
  const Rect r{c[1].v[0], c[1].v[1], c[1].v[2], c[1].v[3]};
  // Written as a negated test so that a NaN size is refused along with zero and negative ones. The
  // sum is finite only if all four numbers are.
  if (!(r.width > 0 && r.height > 0) || !std::isfinite(r.x + r.y + r.width + r.height)) return std::nullopt;
  return r;
}

bool Graphics::drawsNothing() const {
  for (const Command& c : m_commands) {
    if (c.kind == Command::Kind::GradientFill) return false;
    // A NaN alpha counts as drawing, because the comparison with 0 fails and is then negated.
    if ((c.kind == Command::Kind::BeginFill || c.kind == Command::Kind::LineStyle) && !(c.alpha <= 0)) return false;
  }
  return true;
}

void Graphics::lineStyle(double thickness, std::uint32_t color, double alpha) {
  Command c = cmd(Kind::LineStyle, {thickness});
  c.color = color & 0xFFFFFF;
  c.alpha = alpha;
  push(std::move(c));
}

void Graphics::moveTo(double x, double y) { push(cmd(Kind::MoveTo, {x, y})); }
void Graphics::lineTo(double x, double y) { push(cmd(Kind::LineTo, {x, y})); }
void Graphics::curveTo(double cx, double cy, double x, double y) { push(cmd(Kind::CurveTo, {cx, cy, x, y})); }
void Graphics::drawRect(double x, double y, double w, double h) { push(cmd(Kind::Rect, {x, y, w, h})); }
void Graphics::drawRoundRect(double x, double y, double w, double h, double ellipseW, double ellipseH) {
  push(cmd(Kind::RoundRect, {x, y, w, h, ellipseW, ellipseH}));
}
// Stored as the bounding box: centre (10, 10) with radius 5 becomes 5, 5, 10, 10.
void Graphics::drawCircle(double x, double y, double r) { push(cmd(Kind::Ellipse, {x - r, y - r, 2 * r, 2 * r})); }
void Graphics::drawEllipse(double x, double y, double w, double h) { push(cmd(Kind::Ellipse, {x, y, w, h})); }

namespace {

// Quarter-ellipse arcs as cubic curves (the usual 0.5523 control distance).
constexpr double kArc = 0.5522847498;

// Replays commands in order with a pen position and a current line style. Each segment goes to the
// last group's fill, if it is filled, and to the current stroke, if lines are on.
class Compiler {
 public:
  explicit Compiler(Graphics::Compiled& out) : m_out(out) {}

  void run(const std::vector<Graphics::Command>& cmds) {
    for (auto& c : cmds) step(c);
  }

 private:
  void step(const Graphics::Command& c) {
    const double* v = c.v;
    switch (c.kind) {
      case Kind::BeginFill:
      case Kind::GradientFill: {
        Graphics::Compiled::Group g;
        g.filled = true;
        g.paint.gradient = c.kind == Kind::GradientFill;
        g.paint.color = c.color;
        g.paint.alpha = c.alpha;
        g.paint.radial = c.radial;
        g.paint.stops = c.stops;
        g.paint.matrix = c.matrix;
        startGroup(std::move(g));
        break;
      }
      case Kind::EndFill:
        // Without an open fill there is nothing to end, so the current group and its stroke carry
        // on.
        if (group().filled) startGroup({});
        break;
      case Kind::LineStyle:
        // A NaN thickness turns lines off; a negative one is raised to 0, which is a hairline.
        m_line = !std::isnan(v[0]);
        m_width = m_line ? std::max(0.0, v[0]) : 0;
        m_color = c.color;
        m_alpha = c.alpha;
        startStroke();
        break;
      case Kind::MoveTo:
        moveTo(v[0], v[1]);
        break;
      case Kind::LineTo:
        add({Seg::Op::Line, 0, 0, 0, 0, v[0], v[1]});
        break;
      case Kind::CurveTo: {
        // The quadratic as a cubic: controls at 2/3 of the way to the control point.
        double c1x = m_px + 2.0 / 3.0 * (v[0] - m_px), c1y = m_py + 2.0 / 3.0 * (v[1] - m_py);
        // From (0, 0) with control (30, 0) to (30, 30), the cubic's controls are (20, 0) and (30,
        // 10).
        double c2x = v[2] + 2.0 / 3.0 * (v[0] - v[2]), c2y = v[3] + 2.0 / 3.0 * (v[1] - v[3]);
        add({Seg::Op::Cubic, c1x, c1y, c2x, c2y, v[2], v[3]});
        break;
      }
      case Kind::CubicTo:
        add({Seg::Op::Cubic, v[0], v[1], v[2], v[3], v[4], v[5]});
        break;
      case Kind::Rect:
        moveTo(v[0], v[1]);
        add({Seg::Op::Line, 0, 0, 0, 0, v[0] + v[2], v[1]});
        add({Seg::Op::Line, 0, 0, 0, 0, v[0] + v[2], v[1] + v[3]});
        add({Seg::Op::Line, 0, 0, 0, 0, v[0], v[1] + v[3]});
        close(v[0], v[1]);
        break;
      case Kind::RoundRect:
        // The ellipse sizes are full diameters, so 20 gives a corner radius of 10.
        roundRect(v[0], v[1], v[2], v[3], v[4] / 2, v[5] / 2);
        break;
      case Kind::Ellipse:
        ellipse(v[0], v[1], v[2], v[3]);
        break;
    }
  }

  // Makes an unfilled group on demand, for lines drawn before any fill.
  Graphics::Compiled::Group& group() {
    if (m_out.groups.empty()) m_out.groups.emplace_back();
    return m_out.groups.back();
  }

  // The pen and line style outlive the group. A fill therefore opens with a move to the pen, so
  // that a lineTo straight after beginFill has a starting point, and the stroke is begun anew
  // because strokes belong to their group.
  void startGroup(Graphics::Compiled::Group g) {
    m_out.groups.push_back(std::move(g));
    auto& ng = m_out.groups.back();
    if (ng.filled) ng.fill.push_back({Seg::Op::Move, 0, 0, 0, 0, m_px, m_py});
    startStroke();
  }

  void startStroke() {
    auto& g = group();
    m_stroke = -1;
    if (!m_line) return;
    g.strokes.push_back({m_width, m_color, m_alpha, {{Seg::Op::Move, 0, 0, 0, 0, m_px, m_py}}});
    // Kept as an index, since growing the vector may move its elements.
    m_stroke = static_cast<int>(g.strokes.size()) - 1;
  }

  void moveTo(double x, double y) {
    auto& g = group();
    Seg s{Seg::Op::Move, 0, 0, 0, 0, x, y};
    if (g.filled) g.fill.push_back(s);
    if (m_stroke >= 0) g.strokes[static_cast<std::size_t>(m_stroke)].segs.push_back(s);
    m_px = x;
    m_py = y;
  }

  void add(const Seg& s) {
    auto& g = group();
    if (g.filled) g.fill.push_back(s);
    if (m_stroke >= 0) g.strokes[static_cast<std::size_t>(m_stroke)].segs.push_back(s);
    m_px = s.x;
    m_py = s.y;
  }

  // Carries the subpath's start so that add leaves the pen there, where the next segment begins.
  void close(double startX, double startY) { add({Seg::Op::Close, 0, 0, 0, 0, startX, startY}); }

  void roundRect(double x, double y, double w, double h, double rx, double ry) {
    // Radii stop at half the side: a 100 by 40 box with ellipse 60 by 60 asks for 30 and gets rx
    // 30, ry 20.
    rx = std::clamp(rx, 0.0, w / 2);
    ry = std::clamp(ry, 0.0, h / 2);
    double kx = rx * kArc, ky = ry * kArc, r = x + w, b = y + h;
    moveTo(x + rx, y);
    add({Seg::Op::Line, 0, 0, 0, 0, r - rx, y});
    add({Seg::Op::Cubic, r - rx + kx, y, r, y + ry - ky, r, y + ry});
    add({Seg::Op::Line, 0, 0, 0, 0, r, b - ry});
    add({Seg::Op::Cubic, r, b - ry + ky, r - rx + kx, b, r - rx, b});
    add({Seg::Op::Line, 0, 0, 0, 0, x + rx, b});
    add({Seg::Op::Cubic, x + rx - kx, b, x, b - ry + ky, x, b - ry});
    add({Seg::Op::Line, 0, 0, 0, 0, x, y + ry});
    add({Seg::Op::Cubic, x, y + ry - ky, x + rx - kx, y, x + rx, y});
    close(x + rx, y);
  }

  void ellipse(double x, double y, double w, double h) {
    double rx = w / 2, ry = h / 2, cx = x + rx, cy = y + ry, kx = rx * kArc, ky = ry * kArc;
    // Starts at the rightmost point and joins four quarter arcs back to it. A width of 20 gives rx
    // 10 and kx about 5.52.
    moveTo(cx + rx, cy);
    add({Seg::Op::Cubic, cx + rx, cy + ky, cx + kx, cy + ry, cx, cy + ry});
    add({Seg::Op::Cubic, cx - kx, cy + ry, cx - rx, cy + ky, cx - rx, cy});
    add({Seg::Op::Cubic, cx - rx, cy - ky, cx - kx, cy - ry, cx, cy - ry});
    add({Seg::Op::Cubic, cx + kx, cy - ry, cx + rx, cy - ky, cx + rx, cy});
    close(cx + rx, cy);
  }

  Graphics::Compiled& m_out;
  // The pen starts at the origin, so a first lineTo draws from (0, 0).
  double m_px = 0, m_py = 0;
  bool m_line = false;
  double m_width = 0;
  std::uint32_t m_color = 0;
  double m_alpha = 1;
  // Index into the last group's strokes, or -1 while lines are off.
  int m_stroke = -1;
};

}  // namespace

// The reference must not be kept across a drawing call or clear, because both release the cached
// object.
const Graphics::Compiled& Graphics::compiled() const {
  if (!m_compiled) {
    auto c = std::make_shared<Compiled>();
    Compiler(*c).run(m_commands);
    c->bounds = Compiled::measure(*c);
    m_compiled = std::move(c);
  }
  return *m_compiled;
}

Rect Graphics::bounds() const { return compiled().bounds; }

}  // namespace runtime
