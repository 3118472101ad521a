// Effects of DisplayObjectFilter that move pixels: each returns a changed copy.
#include <algorithm>
#include <cmath>

#include "game/webgame/utils/BitmapPixels.h"
#include "game/webgame/utils/DisplayObjectFilter.h"
#include "game/webgame/utils/NoiseMaps.h"
#include "runtime/filters/DisplacementMapFilter.h"

namespace game {

using runtime::BitmapData;
using runtime::BitmapDataPtr;
using runtime::DisplacementMapFilter;

namespace {

// Moves the copy by the map's red channel, in x and in y alike; points taken from
// outside the picture come out clear, so the copy is transparent even of an opaque one.
BitmapDataPtr displaced(const BitmapData& bitmap, BitmapDataPtr map, double scaleX, double scaleY) {
  BitmapPixels px = BitmapPixels::read(bitmap);
  px.transparent = true;
  BitmapDataPtr out = px.toBitmap();
  DisplacementMapFilter(std::move(map), {}, DisplacementMapFilter::RED, DisplacementMapFilter::RED, scaleX, scaleY,
                        DisplacementMapFilter::Mode::Color, 0, 0)
      .apply(out->surface());
  return out;
}

// Each pixel takes the source pixel in its own direction from the centre at the distance
// `reach` gives for its own distance; source points are cut toward zero and held inside.
template <class Reach>
BitmapDataPtr radialMap(const BitmapData& bitmap, double cx, double cy, Reach reach) {
  const BitmapPixels src = BitmapPixels::read(bitmap);
  BitmapPixels out = src;
  if (src.width == 0 || src.height == 0 || !std::isfinite(cx) || !std::isfinite(cy)) return out.toBitmap();
  auto cut = [](double v, int size) {
    return static_cast<int>(std::clamp(std::trunc(v), 0.0, static_cast<double>(size - 1)));
  };
  for (int y = 0; y < src.height; ++y) {
    for (int x = 0; x < src.width; ++x) {
      const double dx = x - cx, dy = y - cy;
      const double d = std::hypot(dx, dy);
      // The centre itself has no direction: it keeps the centre's colour.
      double factor = d > 0 ? reach(d) / d : 0;
      if (std::isnan(factor)) factor = 0;
      out.at(x, y) = src.at(cut(cx + dx * factor, src.width), cut(cy + dy * factor, src.height));
    }
  }
  return out.toBitmap();
}

}  // namespace

BitmapDataPtr DisplayObjectFilter::waterColorFilter(const BitmapData& bitmap, double scaleX, double scaleY) {
  auto map = noise_maps::perlinNoise(bitmap.width(), bitmap.height(), 3, 3, 1, 1, true, DisplacementMapFilter::RED);
  return displaced(bitmap, std::move(map), scaleX, scaleY);
}

BitmapDataPtr DisplayObjectFilter::diffuseFilter(const BitmapData& bitmap, double scaleX, double scaleY) {
  auto map =
      noise_maps::randomNoise(bitmap.width(), bitmap.height(), 888888, 0, 255,
                              DisplacementMapFilter::RED | DisplacementMapFilter::GREEN | DisplacementMapFilter::BLUE);
  return displaced(bitmap, std::move(map), scaleX, scaleY);
}

BitmapDataPtr DisplayObjectFilter::spherizeFilter(const BitmapData& bitmap, double centreX, double centreY) {
  const double m = std::max(centreX, centreY);
  // With no positive reach (centre at or above the top-left corner) nothing can bulge.
  if (!(m > 0)) return BitmapPixels::read(bitmap).toBitmap();
  return radialMap(bitmap, centreX, centreY, [m](double d) { return d * d / m; });
}

BitmapDataPtr DisplayObjectFilter::pinchFilter(const BitmapData& bitmap, double centreX, double centreY,
                                               double degree) {
  if (std::isnan(degree)) return BitmapPixels::read(bitmap).toBitmap();
  return radialMap(bitmap, centreX, centreY, [degree](double d) { return std::sqrt(d) * degree; });
}

}  // namespace game
