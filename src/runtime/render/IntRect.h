/*
 * Whole-pixel rectangles with half-open edges: right() and bottom() lie one past the last pixel,
 * so rectangles that only share an edge do not intersect. A rectangle with a side of zero or less
 * counts as empty, covers no area, intersects nothing and adds nothing to a union.
 */
#pragma once
#include <algorithm>
#include <cmath>

#include "runtime/geom/Geom.h"

namespace runtime {

// A rectangle of whole device pixels.
struct IntRect {
  int x = 0, y = 0, w = 0, h = 0;

  bool empty() const { return w <= 0 || h <= 0; }
  int right() const { return x + w; }
  int bottom() const { return y + h; }
  // Widened before multiplying, since two sides that fit an int can have a product that does not.
  long long area() const { return empty() ? 0 : static_cast<long long>(w) * h; }
  bool intersects(const IntRect& o) const {
    return !empty() && !o.empty() && x < o.right() && o.x < right() && y < o.bottom() && o.y < bottom();
  }
  IntRect intersected(const IntRect& o) const {
    int l = std::max(x, o.x), t = std::max(y, o.y), r = std::min(right(), o.right()),
        b = std::min(bottom(), o.bottom());
    return r > l && b > t ? IntRect{l, t, r - l, b - t} : IntRect{};
  }
  IntRect united(const IntRect& o) const {
    if (empty()) return o;
    if (o.empty()) return *this;
    int l = std::min(x, o.x), t = std::min(y, o.y), r = std::max(right(), o.right()),
        b = std::max(bottom(), o.bottom());
    return {l, t, r - l, b - t};
  }
  // An empty rectangle stays empty however large the margin.
  IntRect grown(int by) const { return empty() ? *this : IntRect{x - by, y - by, w + 2 * by, h + 2 * by}; }
  // The whole pixels a rectangle touches.
  static IntRect covering(const Rect& r) {
    if (r.isEmpty() || !std::isfinite(r.x) || !std::isfinite(r.y) || !std::isfinite(r.width) ||
        !std::isfinite(r.height))
      return {};
    double l = std::floor(r.x), t = std::floor(r.y), rr = std::ceil(r.right()), b = std::ceil(r.bottom());
    // Far-off nodes are clamped so the pixel arithmetic cannot overflow.
    auto clampd = [](double v) { return std::clamp(v, -1e8, 1e8); };
    l = clampd(l);
    t = clampd(t);
    rr = clampd(rr);
    b = clampd(b);
    // With edges held within 1e8, a side is at most 2e8 and fits an int. A span from 0.2 to 1.2
    // covers pixels 0 and 1, giving x 0 and w 2.
    return {static_cast<int>(l), static_cast<int>(t), static_cast<int>(rr - l), static_cast<int>(b - t)};
  }
  // Compares the fields, so two empty rectangles at different places are unequal.
  friend bool operator==(const IntRect&, const IntRect&) = default;
};

}  // namespace runtime
