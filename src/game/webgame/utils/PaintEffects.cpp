// Painterly effects of DisplayObjectFilter: oil paint and the pixelated node.
#include <algorithm>
#include <cmath>
#include <vector>

#include "game/webgame/utils/BitmapPixels.h"
#include "game/webgame/utils/DisplayObjectFilter.h"
#include "runtime/render/Renderer.h"

namespace game {

using runtime::BitmapData;
using runtime::BitmapDataPtr;

BitmapDataPtr DisplayObjectFilter::oilPaintingFilter(const BitmapData& bitmap, int brushSize, int coarseness) {
  const BitmapPixels src = BitmapPixels::read(bitmap);
  BitmapPixels out = src;
  brushSize = std::max(0, brushSize);
  coarseness = std::max(0, coarseness);
  const auto bins = static_cast<std::size_t>(coarseness) + 1;

  // Each pixel's bin, found once.
  std::vector<std::size_t> binOf(src.argb.size());
  for (std::size_t i = 0; i < src.argb.size(); ++i)
    binOf[i] = static_cast<std::size_t>(coarseness * greyOf(src.argb[i]) / 255);

  struct Bin {
    int count = 0;
    long long r = 0, g = 0, b = 0, a = 0;
  };
  std::vector<Bin> tally(bins);
  for (int y = 0; y < src.height; ++y) {
    for (int x = 0; x < src.width; ++x) {
      std::fill(tally.begin(), tally.end(), Bin{});
      // "Within brush size": the square of that reach around the pixel, cut by the edges.
      for (int ny = std::max(0, y - brushSize); ny <= std::min(src.height - 1, y + brushSize); ++ny) {
        for (int nx = std::max(0, x - brushSize); nx <= std::min(src.width - 1, x + brushSize); ++nx) {
          const std::uint32_t p = src.at(nx, ny);
          Bin& bin = tally[binOf[src.index(nx, ny)]];
          ++bin.count;
          bin.r += redOf(p);
          bin.g += greenOf(p);
          bin.b += blueOf(p);
          bin.a += alphaOf(p);
        }
      }
      // Strictly greater, so the lowest of equally full bins wins.
      const Bin* fullest = &tally[0];
      for (const Bin& bin : tally)
        if (bin.count > fullest->count) fullest = &bin;
      const long long n = fullest->count;
      out.at(x, y) = packArgb(static_cast<int>(fullest->a / n), static_cast<int>(fullest->r / n),
                              static_cast<int>(fullest->g / n), static_cast<int>(fullest->b / n));
    }
  }
  return out.toBitmap();
}

BitmapDataPtr DisplayObjectFilter::mosaicFilter2(const runtime::DisplayObject& node, double scale) {
  scale = std::isnan(scale) ? 0.0001 : std::clamp(scale, 0.0001, 1.0);
  // The node's size in its own units; the capture starts at its drawn top-left, so parts
  // left of or above its origin are kept.
  const runtime::Rect bounds = node.getBounds(&node);
  const int width = static_cast<int>(std::ceil(bounds.width)), height = static_cast<int>(std::ceil(bounds.height));
  if (width <= 0 || height <= 0) return std::make_shared<BitmapData>(0, 0, true, 0);
  runtime::BitmapData full(width, height, true, 0);
  runtime::drawToBitmap(full, node, runtime::Matrix::translation(-bounds.x, -bounds.y));
  BitmapPixels px = BitmapPixels::read(full);

  // The reduction averages the pixels each small pixel covers, rather than leaving it to
  // the renderer, which places shapes on whole pixels and so would drop thin slivers. At
  // the lower limit the small picture is 1 x 1. A block cut by the right or bottom edge
  // averages the pixels it has, so it is as solid as the others.
  const bool atLimit = scale <= 0.0001;
  const int smallW = atLimit ? 1 : std::max(1, static_cast<int>(std::ceil(width * scale)));
  const int smallH = atLimit ? 1 : std::max(1, static_cast<int>(std::ceil(height * scale)));
  auto cell = [scale, atLimit](int v, int cells) {
    return atLimit ? 0 : std::min(cells - 1, static_cast<int>(std::floor(v * scale + 1e-9)));
  };
  std::vector<ColourSum> sums(static_cast<std::size_t>(smallW) * static_cast<std::size_t>(smallH));
  auto sumAt = [&](int x, int y) -> ColourSum& {
    return sums[static_cast<std::size_t>(cell(y, smallH)) * static_cast<std::size_t>(smallW) +
                static_cast<std::size_t>(cell(x, smallW))];
  };
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) sumAt(x, y).add(px.at(x, y));
  // Enlarged without smoothing: each small pixel becomes one hard-edged block.
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) px.at(x, y) = sumAt(x, y).average();
  return px.toBitmap();
}

}  // namespace game
