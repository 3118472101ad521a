#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "runtime/geom/Geom.h"

namespace runtime {

class DrawContext;

struct GradientStop {
  std::uint32_t color;  // 0xRRGGBB
  double alpha;
  double ratio;  // 0..255
};

// Vector drawing: fills and strokes of paths built from commands.
// Kept as a command list; drawn, measured and hit-tested from it.
class Graphics {
 public:
  void clear();
  void beginFill(std::uint32_t color, double alpha = 1.0);
  // Linear or radial; the matrix maps the gradient square (-819.2..819.2) into local units.
  void beginGradientFill(bool radial, std::vector<GradientStop> stops, const Matrix& m);
  void endFill();
  // thickness 0 draws a hairline; NaN thickness turns strokes off.
  void lineStyle(double thickness, std::uint32_t color = 0, double alpha = 1.0);
  void moveTo(double x, double y);
  void lineTo(double x, double y);
  void curveTo(double cx, double cy, double x, double y);
  void drawRect(double x, double y, double w, double h);
  void drawRoundRect(double x, double y, double w, double h, double ellipseW, double ellipseH);
  void drawCircle(double x, double y, double r);
  void drawEllipse(double x, double y, double w, double h);

  bool empty() const { return m_commands.empty(); }
  // Whether drawing it changes no pixel: every fill and line fully transparent (a shield
  // that only catches taps).
  bool drawsNothing() const;
  // The rectangle, when the whole drawing is one rectangle filled with one colour (a
  // cover, a shade): every pixel it covers whole gets the same colour.
  std::optional<Rect> solidRect() const;
  Rect bounds() const;
  bool hitTest(Point local) const;
  void draw(DrawContext& ctx) const;
  std::uint64_t revision() const { return m_revision; }

  // One drawing call as it was made; the renderer may read the list.
  struct Command {
    enum class Kind {
      BeginFill,
      GradientFill,
      EndFill,
      LineStyle,
      MoveTo,
      LineTo,
      CurveTo,
      CubicTo,
      Rect,
      RoundRect,
      Ellipse
    };
    Kind kind = Kind::MoveTo;
    double v[6] = {0, 0, 0, 0, 0, 0};
    std::uint32_t color = 0;
    double alpha = 1;
    bool radial = false;
    std::vector<GradientStop> stops;
    Matrix matrix;
  };
  const std::vector<Command>& commands() const { return m_commands; }

  // The commands resolved into filled areas and stroked runs (built on first use).
  struct Compiled;

 private:
  void push(Command c);
  const Compiled& compiled() const;
  std::vector<Command> m_commands;
  std::uint64_t m_revision = 0;
  mutable std::shared_ptr<const Compiled> m_compiled;
};

}  // namespace runtime
