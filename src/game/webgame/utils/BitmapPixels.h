#pragma once
#include <algorithm>
#include <cstdint>
#include <vector>

#include "runtime/display/BitmapData.h"

namespace game {

// A bitmap's pixels as unpremultiplied 0xAARRGGBB, read and written in one go (the same
// values getPixel32 and setPixel32 give, without a flush per pixel).
struct BitmapPixels {
  int width = 0;
  int height = 0;
  bool transparent = true;
  std::vector<std::uint32_t> argb;

  static BitmapPixels read(const runtime::BitmapData& bitmap);
  // A new bitmap of these pixels, transparent as the source was.
  runtime::BitmapDataPtr toBitmap() const;

  std::uint32_t at(int x, int y) const { return argb[index(x, y)]; }
  std::uint32_t& at(int x, int y) { return argb[index(x, y)]; }
  std::size_t index(int x, int y) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
  }
};

inline int alphaOf(std::uint32_t p) { return static_cast<int>(p >> 24); }
inline int redOf(std::uint32_t p) { return static_cast<int>((p >> 16) & 0xFF); }
inline int greenOf(std::uint32_t p) { return static_cast<int>((p >> 8) & 0xFF); }
inline int blueOf(std::uint32_t p) { return static_cast<int>(p & 0xFF); }
inline int clampByte(int v) { return std::clamp(v, 0, 255); }
inline std::uint32_t packArgb(int a, int r, int g, int b) {
  return (static_cast<std::uint32_t>(clampByte(a)) << 24) | (static_cast<std::uint32_t>(clampByte(r)) << 16) |
         (static_cast<std::uint32_t>(clampByte(g)) << 8) | static_cast<std::uint32_t>(clampByte(b));
}
// Grey level by the grey look's weights, rounded, in whole numbers so that levels next
// to a threshold do not depend on floating-point noise.
inline int greyOf(std::uint32_t p) { return (redOf(p) * 3086 + greenOf(p) * 6094 + blueOf(p) * 820 + 5000) / 10000; }

// Averages pixels for one flat colour: colour weighted by alpha, so clear pixels do not
// darken the result; alpha is the plain average. Cut toward zero.
struct ColourSum {
  long long r = 0, g = 0, b = 0, a = 0, n = 0;
  void add(std::uint32_t p) {
    const int pa = alphaOf(p);
    r += static_cast<long long>(redOf(p)) * pa;
    g += static_cast<long long>(greenOf(p)) * pa;
    b += static_cast<long long>(blueOf(p)) * pa;
    a += pa;
    ++n;
  }
  std::uint32_t average() const {
    if (a == 0) return 0;
    return packArgb(static_cast<int>(a / n), static_cast<int>(r / a), static_cast<int>(g / a), static_cast<int>(b / a));
  }
};

}  // namespace game
