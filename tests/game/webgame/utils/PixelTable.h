/*
 * Builds small bitmaps with known colours and reads them back as packed 0xAARRGGBB values, so that
 * filter tests can compare exact pixels.
 */
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "runtime/display/BitmapData.h"

namespace game::pixel_table {

// Each channel must be 0 to 255, as nothing is masked: a blue of 256 would set the lowest bit of
// green.
inline std::uint32_t rgb(int r, int g, int b) {
  return 0xFF000000u | (static_cast<std::uint32_t>(r) << 16) | (static_cast<std::uint32_t>(g) << 8) |
         static_cast<std::uint32_t>(b);
}
inline std::uint32_t grey(int v) { return rgb(v, v, v); }
inline int channelOf(std::uint32_t p, int shift) { return static_cast<int>((p >> shift) & 0xFF); }

// A bitmap from rows of unpremultiplied 0xAARRGGBB.
inline runtime::BitmapDataPtr bitmapOf(const std::vector<std::vector<std::uint32_t>>& rows) {
  // The first row sets the width, so no later row may be shorter.
  const int h = static_cast<int>(rows.size()), w = h ? static_cast<int>(rows[0].size()) : 0;
  auto b = std::make_shared<runtime::BitmapData>(w, h, true, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) b->setPixel32(x, y, rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)]);
  return b;
}

// Every pixel tells where it came from: red 20 * x, green 20 * y.
inline runtime::BitmapDataPtr coordinateBitmap(int w, int h) {
  // Sides of up to 13 keep the colours in range, since 20 * 12 = 240 fits in a channel and 20 * 13
  // = 260 does not.
  auto b = std::make_shared<runtime::BitmapData>(w, h, true, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) b->setPixel32(x, y, rgb(20 * x, 20 * y, 0));
  return b;
}

inline std::vector<std::uint32_t> rowOf(const runtime::BitmapData& b, int y) {
  std::vector<std::uint32_t> row;
  for (int x = 0; x < b.width(); ++x) row.push_back(b.getPixel32(x, y));
  return row;
}

}  // namespace game::pixel_table
