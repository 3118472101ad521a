/*
 * Combines rectangles and builds, chains, inverts and applies affine transforms, returning new
 * values and leaving the operands unchanged.
 */
#include "runtime/geom/Geom.h"

#include <numbers>

namespace runtime {

Rect Rect::united(const Rect& o) const {
  if (isEmpty()) return o;
  if (o.isEmpty()) return *this;
  double l = std::min(x, o.x), t = std::min(y, o.y);
  double r = std::max(right(), o.right()), b = std::max(bottom(), o.bottom());
  return {l, t, r - l, b - t};
}

Matrix Matrix::rotationDegrees(double deg) {
  double r = deg * std::numbers::pi / 180.0;
  double cs = std::cos(r), sn = std::sin(r);
  return {cs, sn, -sn, cs, 0, 0};
}

// The order matters: translation(5, 0).concat(scaling(2, 2)) moves by 10, because the second
// transform also scales the first one's offset; the reverse moves by 5.
Matrix Matrix::concat(const Matrix& m) const {
  return {a * m.a + b * m.c, a * m.b + b * m.d,          c * m.a + d * m.c,
          c * m.b + d * m.d, tx * m.a + ty * m.c + m.tx, tx * m.b + ty * m.d + m.ty};
}

Matrix Matrix::inverted() const {
  double det = a * d - b * c;
  // A singular matrix has no inverse; this result sends every point to (-tx, -ty), so callers
  // needing a true inverse must check the determinant first.
  if (det == 0) return {0, 0, 0, 0, -tx, -ty};
  double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
  return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

Rect Matrix::apply(const Rect& r) const {
  Point p[4] = {apply(Point{r.x, r.y}), apply(Point{r.right(), r.y}), apply(Point{r.x, r.bottom()}),
                apply(Point{r.right(), r.bottom()})};
  // Starting from a corner, not from zero, keeps the origin out of the box. A quarter turn takes a
  // 10 x 4 rectangle at the origin to x -4..0, y 0..10.
  double l = p[0].x, t = p[0].y, rr = p[0].x, bb = p[0].y;
  for (auto& q : p) {
    l = std::min(l, q.x);
    t = std::min(t, q.y);
    rr = std::max(rr, q.x);
    bb = std::max(bb, q.y);
  }
  return {l, t, rr - l, bb - t};
}

}  // namespace runtime
