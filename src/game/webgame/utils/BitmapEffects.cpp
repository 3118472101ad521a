// Colour effects of DisplayObjectFilter: each returns a changed copy of a bitmap.
#include <algorithm>
#include <cmath>

#include "game/webgame/utils/BitmapPixels.h"
#include "game/webgame/utils/DisplayObjectFilter.h"
#include "runtime/core/Random.h"
#include "runtime/filters/ColorMatrixFilter.h"

namespace game {

using runtime::BitmapData;
using runtime::BitmapDataPtr;

BitmapDataPtr DisplayObjectFilter::mosaicFilter(const BitmapData& bitmap, int block) {
  BitmapPixels px = BitmapPixels::read(bitmap);
  block = std::max(1, block);
  for (int top = 0; top < px.height; top += block) {
    for (int left = 0; left < px.width; left += block) {
      const int right = std::min(px.width, left + block), bottom = std::min(px.height, top + block);
      ColourSum sum;
      for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) sum.add(px.at(x, y));
      const std::uint32_t fill = sum.average();
      for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) px.at(x, y) = fill;
    }
  }
  return px.toBitmap();
}

BitmapDataPtr DisplayObjectFilter::noiseFilter(const BitmapData& bitmap, int degree) {
  BitmapPixels px = BitmapPixels::read(bitmap);
  degree = std::max(0, degree);
  auto& random = runtime::Random::instance();
  for (auto& p : px.argb) {
    // Drawn for every pixel, transparent or not, so the sequence depends on the size only.
    const int n = degree == 0 ? 0 : random.range(-degree, degree - 1);
    p = packArgb(alphaOf(p), redOf(p) + n, greenOf(p) + n, blueOf(p) + n);
  }
  return px.toBitmap();
}

BitmapDataPtr DisplayObjectFilter::sketchFilter(const BitmapData& bitmap, int threshold) {
  const BitmapPixels src = BitmapPixels::read(bitmap);
  BitmapPixels out = src;
  // The last row and column have no neighbour down-right: they keep their colour.
  // Alpha is kept, so a sketch of a cut-out stays cut out.
  for (int y = 0; y + 1 < src.height; ++y) {
    for (int x = 0; x + 1 < src.width; ++x) {
      const std::uint32_t p = src.at(x, y);
      const bool edge = std::abs(redOf(p) - redOf(src.at(x + 1, y + 1))) >= threshold;
      out.at(x, y) = (p & 0xFF000000u) | (edge ? 0x222222u : 0xFFFFFFu);
    }
  }
  return out.toBitmap();
}

BitmapDataPtr DisplayObjectFilter::lightingFilter(const BitmapData& bitmap, double centreX, double centreY,
                                                  double radius, double power) {
  BitmapPixels px = BitmapPixels::read(bitmap);
  if (radius <= 0) radius = std::max(px.width, px.height);
  if (!(radius > 0) || !std::isfinite(centreX + centreY + radius + power)) return px.toBitmap();
  for (int y = 0; y < px.height; ++y) {
    for (int x = 0; x < px.width; ++x) {
      const double d = std::hypot(x - centreX, y - centreY);
      if (d >= radius) continue;
      const int add = static_cast<int>(std::clamp(power * (radius - d) / radius, -255.0, 255.0));
      std::uint32_t& p = px.at(x, y);
      p = packArgb(alphaOf(p), redOf(p) + add, greenOf(p) + add, blueOf(p) + add);
    }
  }
  return px.toBitmap();
}

BitmapDataPtr DisplayObjectFilter::thresholdFilter(const BitmapData& bitmap, int threshold) {
  BitmapPixels px = BitmapPixels::read(bitmap);
  px.transparent = true;
  // The level is a grey level: a pixel is above it when its grey (by the grey look's
  // weights) is greater than the threshold. Its alpha is not looked at. A cleared pixel
  // is white with alpha 0, which premultiplied storage reads back as 0.
  const int level = std::clamp(threshold, 0, 255);
  for (auto& p : px.argb) p = greyOf(p) > level ? 0x00FFFFFFu : 0xFF000000u;
  return px.toBitmap();
}

BitmapDataPtr DisplayObjectFilter::colorMatrixFilter(const BitmapData& bitmap, const ColorMatrix& matrix) {
  BitmapDataPtr out = BitmapPixels::read(bitmap).toBitmap();
  runtime::ColorMatrixFilter(matrix).apply(out->surface());
  return out;
}

BitmapDataPtr DisplayObjectFilter::oldPictureFilter(const BitmapData& bitmap) {
  static constexpr ColorMatrix kAged = {0.94, 0,   0,   0,   0,  //
                                        0,    0.9, 0,   0,   0,  //
                                        0,    0,   0.8, 0,   0,  //
                                        0,    0,   0,   0.8, 0};
  BitmapDataPtr out = BitmapPixels::read(bitmap).toBitmap();
  runtime::ColorMatrixFilter(GRAY_SCALE_MATRIX).apply(out->surface());
  runtime::ColorMatrixFilter(kAged).apply(out->surface());
  return out;
}

BitmapDataPtr DisplayObjectFilter::convolve(const BitmapData& bitmap, const Kernel& kernel, double divisor,
                                            double bias) {
  const BitmapPixels src = BitmapPixels::read(bitmap);
  BitmapPixels out = src;
  if (divisor == 0) divisor = 1;
  for (int y = 0; y < src.height; ++y) {
    for (int x = 0; x < src.width; ++x) {
      double r = 0, g = 0, b = 0;
      for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
          // Neighbours beyond the edge repeat the edge pixel.
          const std::uint32_t p =
              src.at(std::clamp(x + i - 1, 0, src.width - 1), std::clamp(y + j - 1, 0, src.height - 1));
          const double k = kernel[static_cast<std::size_t>(j * 3 + i)];
          r += k * redOf(p);
          g += k * greenOf(p);
          b += k * blueOf(p);
        }
      }
      auto channel = [&](double sum) {
        return static_cast<int>(std::lround(std::clamp(sum / divisor + bias, 0.0, 255.0)));
      };
      out.at(x, y) = packArgb(alphaOf(src.at(x, y)), channel(r), channel(g), channel(b));
    }
  }
  return out.toBitmap();
}

}  // namespace game
