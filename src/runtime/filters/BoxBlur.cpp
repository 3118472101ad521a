#include "runtime/filters/BoxBlur.h"

#include <algorithm>
#include <cmath>

namespace runtime::filters_detail {

namespace {

struct Box {
  int radius = 0;   // whole pixels each side of the centre
  int edge = 0;     // weight of the two pixels just beyond, in 1/256
  int divisor = 0;  // total weight, in 1/256
  bool none() const { return radius == 0 && edge == 0; }
};

Box boxOf(double width) {
  Box b;
  if (!(width > 1)) return b;
  const double half = (std::min(width, 255.0) - 1) / 2;
  b.radius = static_cast<int>(std::floor(half));
  b.edge = static_cast<int>(std::lround((half - b.radius) * 256));
  if (b.edge == 256) {
    ++b.radius;
    b.edge = 0;
  }
  b.divisor = 256 * (2 * b.radius + 1) + 2 * b.edge;
  return b;
}

// One pass over `n` samples spaced `step` apart, through a scratch line.
void blurLine(std::uint8_t* p, int n, std::ptrdiff_t step, const Box& b, std::uint8_t outside,
              std::vector<int>& line) {
  const int pad = b.radius + 1;
  line.assign(static_cast<std::size_t>(n + 2 * pad), outside);
  for (int i = 0; i < n; ++i) line[static_cast<std::size_t>(i + pad)] = p[i * step];
  const int* v = line.data() + pad;
  int sum = 0;
  for (int i = -b.radius; i <= b.radius; ++i) sum += v[i];
  const int half = b.divisor / 2;
  for (int i = 0; i < n; ++i) {
    const int total = sum * 256 + b.edge * (v[i - b.radius - 1] + v[i + b.radius + 1]);
    p[i * step] = static_cast<std::uint8_t>((total + half) / b.divisor);
    sum += v[i + b.radius + 1] - v[i - b.radius];
  }
}

}  // namespace

void boxBlur(std::vector<std::uint8_t>& plane, int w, int h, double widthX, double widthY, int passes,
             std::uint8_t outside) {
  const Box bx = boxOf(widthX), by = boxOf(widthY);
  std::vector<int> line;
  for (int pass = 0; pass < passes; ++pass) {
    if (!bx.none())
      for (int y = 0; y < h; ++y) blurLine(plane.data() + static_cast<std::ptrdiff_t>(y) * w, w, 1, bx, outside, line);
    if (!by.none())
      for (int x = 0; x < w; ++x) blurLine(plane.data() + x, h, w, by, outside, line);
  }
}

int blurReach(double width, int passes) {
  const Box b = boxOf(width);
  return (b.radius + (b.edge > 0 ? 1 : 0)) * std::max(0, passes);
}

}  // namespace runtime::filters_detail
