#include "runtime/filters/BoxBlur.h"

#include <algorithm>
#include <cmath>

namespace runtime::filters_detail {

namespace {

struct Box {
  int radius = 0;   // whole pixels each side of the centre
  int edge = 0;     // weight of the two pixels just beyond, in 1/256
  int divisor = 0;  // total weight, in 1/256
  std::uint64_t reciprocal = 0;
  bool none() const { return radius == 0 && edge == 0; }
  // Rounded total / divisor without a division; exact for the totals a box can reach
  // (below 2^25, divisor below 2^17).
  std::uint8_t average(int total) const {
    return static_cast<std::uint8_t>((static_cast<std::uint64_t>(total + divisor / 2) * reciprocal) >> kShift);
  }
  static constexpr int kShift = 42;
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
  b.reciprocal = ((std::uint64_t{1} << Box::kShift) + static_cast<std::uint64_t>(b.divisor) - 1) /
                 static_cast<std::uint64_t>(b.divisor);
  return b;
}

// One horizontal pass over a row, through a padded copy of it.
void blurRow(std::uint8_t* p, int n, const Box& b, std::uint8_t outside, std::vector<std::uint8_t>& line) {
  const int pad = b.radius + 1;
  line.assign(static_cast<std::size_t>(n + 2 * pad), outside);
  std::copy(p, p + n, line.begin() + pad);
  const std::uint8_t* v = line.data() + pad;
  int sum = 0;
  for (int i = -b.radius; i <= b.radius; ++i) sum += v[i];
  for (int i = 0; i < n; ++i) {
    p[i] = b.average(sum * 256 + b.edge * (v[i - b.radius - 1] + v[i + b.radius + 1]));
    sum += v[i + b.radius + 1] - v[i - b.radius];
  }
}

// One vertical pass over all columns at once, row by row, so that memory is read in order.
void blurColumns(std::vector<std::uint8_t>& plane, int w, int h, const Box& b, std::uint8_t outside,
                 std::vector<std::uint8_t>& source, std::vector<int>& sums) {
  source = plane;
  const std::uint8_t* src = source.data();
  std::vector<std::uint8_t> pad(static_cast<std::size_t>(w), outside);
  auto row = [&](int y) { return y < 0 || y >= h ? pad.data() : src + static_cast<std::ptrdiff_t>(y) * w; };
  sums.assign(static_cast<std::size_t>(w), 0);
  for (int k = -b.radius; k <= b.radius; ++k) {
    const std::uint8_t* r = row(k);
    for (int x = 0; x < w; ++x) sums[static_cast<std::size_t>(x)] += r[x];
  }
  for (int y = 0; y < h; ++y) {
    const std::uint8_t* before = row(y - b.radius - 1);
    const std::uint8_t* first = row(y - b.radius);
    const std::uint8_t* after = row(y + b.radius + 1);
    std::uint8_t* out = plane.data() + static_cast<std::ptrdiff_t>(y) * w;
    int* sum = sums.data();
    for (int x = 0; x < w; ++x) {
      out[x] = b.average(sum[x] * 256 + b.edge * (before[x] + after[x]));
      sum[x] += after[x] - first[x];
    }
  }
}

}  // namespace

void boxBlur(std::vector<std::uint8_t>& plane, int w, int h, double widthX, double widthY, int passes,
             std::uint8_t outside) {
  const Box bx = boxOf(widthX), by = boxOf(widthY);
  std::vector<std::uint8_t> scratch;
  std::vector<int> sums;
  for (int pass = 0; pass < passes; ++pass) {
    if (!bx.none())
      for (int y = 0; y < h; ++y) blurRow(plane.data() + static_cast<std::ptrdiff_t>(y) * w, w, bx, outside, scratch);
    if (!by.none()) blurColumns(plane, w, h, by, outside, scratch, sums);
  }
}

int blurReach(double width, int passes) {
  const Box b = boxOf(width);
  return (b.radius + (b.edge > 0 ? 1 : 0)) * std::max(0, passes);
}

}  // namespace runtime::filters_detail
