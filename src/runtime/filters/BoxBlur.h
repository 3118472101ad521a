#pragma once
#include <cstdint>
#include <vector>

namespace runtime::filters_detail {

// Separable box blur of an 8-bit plane, `passes` times each way. The box is `width`
// pixels wide (fractional: the two outermost pixels weigh the fraction). Pixels beyond
// the plane read `outside`.
void boxBlur(std::vector<std::uint8_t>& plane, int w, int h, double widthX, double widthY, int passes,
             std::uint8_t outside);

// How far `passes` boxes of `width` reach from a pixel.
int blurReach(double width, int passes);

}  // namespace runtime::filters_detail
