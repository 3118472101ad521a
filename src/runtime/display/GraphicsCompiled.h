#pragma once
#include <vector>

#include "runtime/display/Graphics.h"

typedef struct _cairo cairo_t;

namespace runtime {

// The drawing commands resolved the way they are painted: each fill (from beginFill to
// endFill or the next fill) is one even-odd area of all its subpaths; each run of
// segments drawn under one line style is one stroke.
struct Graphics::Compiled {
  struct Seg {
    enum class Op { Move, Line, Cubic, Close } op;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0, x = 0, y = 0;
  };
  struct Paint {
    bool gradient = false;
    std::uint32_t color = 0;
    double alpha = 1;
    bool radial = false;
    std::vector<GradientStop> stops;
    Matrix matrix;
  };
  struct Stroke {
    double width = 0;  // 0: a hairline
    std::uint32_t color = 0;
    double alpha = 1;
    std::vector<Seg> segs;
  };
  struct Group {
    bool filled = false;
    Paint paint;
    std::vector<Seg> fill;
    std::vector<Stroke> strokes;
  };
  std::vector<Group> groups;
  Rect bounds;

  static void appendPath(cairo_t* cr, const std::vector<Seg>& segs);
  static Rect measure(const Compiled& c);
  static void setStrokeStyle(cairo_t* cr, const Stroke& s, double hairlineWidth);
};

}  // namespace runtime
