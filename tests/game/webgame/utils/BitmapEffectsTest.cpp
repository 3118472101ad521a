/*
 * Runs bitmap effects on tiny pictures whose pixels are written out, so that the expected result
 * can be worked out by hand. bitmapOf() builds the source, the filter returns another bitmap, and
 * rowOf() or getPixel32() reads it back as ARGB words. Many cases sit on the border of a rule: cut
 * squares, ties, thresholds met exactly, values past 0 or 255 and neighbours beyond the edge. The
 * noise effect draws from the shared random generator, which is seeded where a result must repeat.
 */
#include <gtest/gtest.h>

#include <set>

#include "game/webgame/utils/DisplayObjectFilter.h"
#include "game/webgame/utils/PixelTable.h"
#include "runtime/core/Random.h"

namespace game {
namespace {

using namespace pixel_table;
using F = DisplayObjectFilter;

TEST(MosaicTest, FillsEachSquareWithItsTruncatedAverageIncludingCutSquares) {
  // Red 10..90, blue 1..9, row by row.
  auto src = bitmapOf({{rgb(10, 0, 1), rgb(20, 0, 2), rgb(30, 0, 3)},
                       {rgb(40, 0, 4), rgb(50, 0, 5), rgb(60, 0, 6)},
                       {rgb(70, 0, 7), rgb(80, 0, 8), rgb(90, 0, 9)}});
  // The corner square's red is (10 + 20 + 40 + 50) / 4 = 30. The cut column holds two pixels, (30
  // + 60) / 2 = 45, and its blue of 4.5 is cut to 4. A square is divided by the pixels it really
  // holds, not by 4.
  auto out = F::mosaicFilter(*src, 2);
  // 2 x 2 corner square, the cut column, the cut row and the lone corner.
  const std::vector<std::uint32_t> top = {rgb(30, 0, 3), rgb(30, 0, 3), rgb(45, 0, 4)};
  const std::vector<std::uint32_t> bottom = {rgb(75, 0, 7), rgb(75, 0, 7), rgb(90, 0, 9)};
  EXPECT_EQ(rowOf(*out, 0), top);
  EXPECT_EQ(rowOf(*out, 1), top);
  EXPECT_EQ(rowOf(*out, 2), bottom);
  // The default block is larger than the bitmap: one square.
  EXPECT_EQ(rowOf(*F::mosaicFilter(*src), 2), std::vector<std::uint32_t>(3, rgb(50, 0, 5)));
  EXPECT_EQ(src->getPixel32(0, 0), rgb(10, 0, 1));  // the source is untouched
}

// The colour average is weighted by alpha: the clear pixel halves the alpha, 127.5 cut to 127, but
// the grey stays near 200 where a plain average would give 100.
TEST(MosaicTest, ClearPixelsDoNotDarkenTheirSquare) {
  auto out = F::mosaicFilter(*bitmapOf({{grey(200), 0x00000000u}}), 2);
  for (int x = 0; x < 2; ++x) {
    const std::uint32_t p = out->getPixel32(x, 0);
    EXPECT_EQ(p >> 24, 127u);
    EXPECT_NEAR(channelOf(p, 16), 200, 1);
  }
}

TEST(NoiseTest, AddsOneNumberWithinDegreeToAllThreeChannelsAndRepeatsWithTheSeed) {
  std::vector<std::vector<std::uint32_t>> rows(4, std::vector<std::uint32_t>(4, grey(128)));
  rows[3][3] = 0x80000000u;  // half-clear black: alpha must survive
  auto src = bitmapOf(rows);
  runtime::Random::instance().seed(42);
  auto a = F::noiseFilter(*src, 20);
  // Seeding again restarts the same sequence, which is what makes the second picture equal to the
  // first.
  runtime::Random::instance().seed(42);
  auto b = F::noiseFilter(*src, 20);
  std::set<int> offsets;
  for (int y = 0; y < 4; ++y) {
    EXPECT_EQ(rowOf(*a, y), rowOf(*b, y));
    for (int x = 0; x < 4; ++x) {
      const std::uint32_t p = a->getPixel32(x, y);
      if (x == 3 && y == 3) {
        EXPECT_EQ(p >> 24, 0x80u);
        continue;
      }
      // Grey 128 with a degree of 20 stays between 108 and 147, so nothing is clamped and the
      // difference is exactly the number added. -20 may occur, +20 may not.
      const int n = channelOf(p, 16) - 128;
      EXPECT_GE(n, -20);
      EXPECT_LE(n, 19);
      EXPECT_EQ(channelOf(p, 8), channelOf(p, 16));
      EXPECT_EQ(channelOf(p, 0), channelOf(p, 16));
      EXPECT_EQ(p >> 24, 0xFFu);
      offsets.insert(n);
    }
  }
  EXPECT_GT(offsets.size(), 3u);  // one number per pixel, not one for the picture
}

TEST(NoiseTest, ResultsAreHeldInRange) {
  // Black and white leave no room on one side, so noise that would go below 0 or above 255 has to
  // be clamped.
  auto out = F::noiseFilter(*bitmapOf({{grey(0), grey(255), grey(0), grey(255)}}), 128);
  for (std::uint32_t p : rowOf(*out, 0)) {
    const int v = channelOf(p, 16);
    EXPECT_TRUE(v >= 0 && v <= 255);
  }
  // Degree 0 adds nothing.
  EXPECT_EQ(rowOf(*F::noiseFilter(*bitmapOf({{grey(77)}}), 0), 0), std::vector<std::uint32_t>{grey(77)});
}

TEST(SketchTest, DarkWhereRedDiffersDownRightByAtLeastTheThreshold) {
  // Only red counts: the first pixel's green is far from its neighbour's.
  auto src = bitmapOf({{rgb(100, 200, 0), rgb(100, 0, 0), rgb(100, 0, 0), rgb(7, 0, 0)},
                       {rgb(0, 0, 0), rgb(96, 0, 0), rgb(95, 0, 0), rgb(0, 0, 0)}});
  // Each pixel's red is compared with the one a column right and a row down: 100 - 96 = 4, 100 -
  // 95 = 5 and 100 - 0 = 100. The default threshold falls between the first two.
  auto out = F::sketchFilter(*src);
  // Differences 4 (white), 5 (dark), 100 (dark); the last column and row keep their colour.
  EXPECT_EQ(rowOf(*out, 0), (std::vector<std::uint32_t>{0xFFFFFFFFu, 0xFF222222u, 0xFF222222u, rgb(7, 0, 0)}));
  EXPECT_EQ(rowOf(*out, 1), rowOf(*src, 1));
  EXPECT_EQ(F::sketchFilter(*src, 6)->getPixel32(1, 0), 0xFFFFFFFFu);
}

// The light added at distance d is power * (1 - d / radius), and nothing beyond the radius: radius
// 4 with power 128 adds 128, 96, 64, 32 and 0. A radius of 0 falls back to the picture's width,
// here 5, which adds 128, 102.4, 76.8, 51.2 and 25.6 before cutting.
TEST(LightingTest, AddsTheWholePartOfTheFadingPowerCappedAt255) {
  struct Case {
    std::uint32_t base;
    double radius, power;
    std::vector<std::uint32_t> expected;
  };
  const Case cases[] = {
      {grey(100), 4, 128, {grey(228), grey(196), grey(164), grey(132), grey(100)}},
      {grey(200), 4, 128, {grey(255), grey(255), grey(255), grey(232), grey(200)}},
      {grey(100), 3, 100, {grey(200), grey(166), grey(133), grey(100), grey(100)}},  // 66.7, 33.3 cut
      {grey(100), 0, 128, {grey(228), grey(202), grey(176), grey(151), grey(125)}},  // radius = width 5
  };
  for (const auto& c : cases) {
    auto src = bitmapOf({std::vector<std::uint32_t>(5, c.base)});
    EXPECT_EQ(rowOf(*F::lightingFilter(*src, 0, 0, c.radius, c.power), 0), c.expected)
        << "radius " << c.radius << " power " << c.power;
  }
}

// A grey equal to the level stays black; it has to be higher to be cleared. Holding -5 at 0
// matters for grey 0, which would otherwise lie above the level and be cleared.
TEST(ThresholdTest, ClearsPixelsWhoseGreyIsAboveTheLevelOnOpaqueBlack) {
  const std::uint32_t black = 0xFF000000u, clear = 0;
  struct Case {
    int threshold;
    std::uint32_t source, expected;
  };
  const Case cases[] = {
      {128, grey(200), clear},      {128, grey(100), black},      {128, grey(128), black},
      {128, grey(129), clear},      {128, rgb(255, 0, 0), black},  // grey 79
      {128, rgb(0, 255, 0), clear},                                // grey 155
      {128, 0x00000000u, black},    {300, grey(255), black},       // held at 255
      {-5, grey(0), black},         {-5, grey(1), clear},          // held at 0
  };
  for (const auto& c : cases) {
    auto out = F::thresholdFilter(*bitmapOf({{c.source}}), c.threshold);
    EXPECT_EQ(out->getPixel32(0, 0), c.expected) << std::hex << c.source << std::dec << " at " << c.threshold;
  }
}

TEST(OilPaintingTest, TakesTheAverageOfTheFullestBinAndTheLowestBinOnATie) {
  // With coarseness 2, greys below 128 fall in bin 0 and 128..254 in bin 1.
  auto src = bitmapOf({{grey(10), rgb(200, 180, 160), rgb(211, 191, 171), grey(20)}});
  // With a reach of 1 the second pixel sees one dark and two bright pixels; the bright bin wins
  // and its red is (200 + 211) / 2 = 205.5, cut to 205. The first pixel sees one of each and keeps
  // its dark 10.
  auto out = F::oilPaintingFilter(*src, 1, 2);
  // Ends: one pixel in each bin, the lower wins (for the last, the bin met second).
  // Middle: two bright neighbours outnumber the dark one; averages are cut.
  EXPECT_EQ(rowOf(*out, 0), (std::vector<std::uint32_t>{grey(10), rgb(205, 185, 165), rgb(205, 185, 165), grey(20)}));
  EXPECT_EQ(rowOf(*F::oilPaintingFilter(*src, 0, 2), 0), rowOf(*src, 0));  // no reach: a copy
}

TEST(OilPaintingTest, AveragesAlphaToo) {
  // Both pixels are black and share a bin, so the alpha is (255 + 155) / 2 = 205, which is 0xCD.
  auto out = F::oilPaintingFilter(*bitmapOf({{0xFF000000u, 0x9B000000u}}), 1, 0);
  EXPECT_EQ(out->getPixel32(0, 0), 0xCD000000u);
  EXPECT_EQ(out->getPixel32(1, 0), 0xCD000000u);
}

// Grey is scaled by the tone that white receives: 79 * 240 / 255 is about 74, 79 * 230 / 255 about
// 71 and 79 * 204 / 255 about 63. Alpha 204 is 0.8 of 255, and a clear pixel stays clear.
TEST(ColourMatrixCopyTest, OldPictureIsGreyThenTonedAndFaded) {
  struct Case {
    std::uint32_t source;
    int r, g, b, a;
  };
  const Case cases[] = {
      {rgb(255, 0, 0), 74, 71, 63, 204},  // grey 79
      {rgb(255, 255, 255), 240, 230, 204, 204},
  };
  for (const auto& c : cases) {
    const std::uint32_t p = F::oldPictureFilter(*bitmapOf({{c.source}}))->getPixel32(0, 0);
    EXPECT_NEAR(channelOf(p, 16), c.r, 1);
    EXPECT_NEAR(channelOf(p, 8), c.g, 1);
    EXPECT_NEAR(channelOf(p, 0), c.b, 1);
    EXPECT_EQ(channelOf(p, 24), c.a);
  }
  EXPECT_EQ(F::oldPictureFilter(*bitmapOf({{0u}}))->getPixel32(0, 0) >> 24, 0u);
  EXPECT_EQ(F::colorMatrixFilter(*bitmapOf({{rgb(10, 20, 30)}}), F::DIGITAL_NEGATIVE_MATRIX)->getPixel32(0, 0),
            rgb(245, 235, 225));
}

TEST(ConvolveTest, KernelsReadRowByRowWithEdgesRepeated) {
  // A bright centre on a dim ground.
  auto spot =
      bitmapOf({{grey(50), grey(50), grey(50)}, {grey(50), grey(100), grey(50)}, {grey(50), grey(50), grey(50)}});
  // The centre gives 4 * 100 - 4 * 50 = 200. At the corner the two neighbours past the edge repeat
  // the corner's own 50, so the sum is 200 - 200 = 0.
  auto edges = F::convolve(*spot, F::EDGE_DETECT_MATRIX);
  EXPECT_EQ(edges->getPixel32(1, 1), grey(200));
  EXPECT_EQ(edges->getPixel32(0, 0), grey(0));
  EXPECT_EQ(edges->getPixel32(1, 0), grey(0));  // 4*50 - 3*50 - 100, held at 0
  EXPECT_EQ(F::convolve(*spot, F::SHARPEN_MATRIX)->getPixel32(1, 1), grey(255));

  // Orientation: the middle-right factor reads the right neighbour, the bottom-middle one
  // the neighbour below; past the edge the edge pixel repeats.
  auto ramp = bitmapOf({{grey(10), grey(20), grey(30)}, {grey(40), grey(50), grey(60)}});
  EXPECT_EQ(rowOf(*F::convolve(*ramp, {0, 0, 0, 0, 0, 1, 0, 0, 0}), 0),
            (std::vector<std::uint32_t>{grey(20), grey(30), grey(30)}));
  EXPECT_EQ(rowOf(*F::convolve(*ramp, {0, 0, 0, 0, 0, 0, 0, 1, 0}), 0), rowOf(*ramp, 1));

  // Divisor and bias; alpha is kept.
  auto flat = bitmapOf({{0x80505050u, 0x80505050u}});
  // Nine times 0x50 over 9 is 0x50 again, plus the bias of 10. The bias must not reach the alpha,
  // which stays 0x80.
  const std::uint32_t blurred = F::convolve(*flat, {1, 1, 1, 1, 1, 1, 1, 1, 1}, 9, 10)->getPixel32(0, 0);
  EXPECT_EQ(blurred >> 24, 0x80u);
  EXPECT_NEAR(channelOf(blurred, 16), 0x50 + 10, 1);
}

// On a flat picture the result is 90 times the sum of the factors, so that sum has to stay 1
// whatever the strength.
TEST(ConvolveTest, EmbossKeepsAFlatPicture) {
  auto flat = bitmapOf({{grey(90), grey(90)}, {grey(90), grey(90)}});
  for (double v : {0.5, 1.0, 3.0})
    EXPECT_EQ(rowOf(*F::convolve(*flat, F::getEmbossMatrix(v)), 1), rowOf(*flat, 1)) << v;
}

TEST(BitmapEffectsTest, EveryEffectCopesWithAnEmptyBitmap) {
  const runtime::BitmapData empty(0, 0);
  const std::vector<runtime::BitmapDataPtr> copies = {F::mosaicFilter(empty),
                                                      F::noiseFilter(empty),
                                                      F::sketchFilter(empty),
                                                      F::waterColorFilter(empty),
                                                      F::diffuseFilter(empty),
                                                      F::spherizeFilter(empty, 1, 1),
                                                      F::pinchFilter(empty, 1, 1),
                                                      F::lightingFilter(empty, 0, 0),
                                                      F::thresholdFilter(empty),
                                                      F::oilPaintingFilter(empty),
                                                      F::oldPictureFilter(empty),
                                                      F::convolve(empty, F::SHARPEN_MATRIX),
                                                      F::colorMatrixFilter(empty, F::DIGITAL_NEGATIVE_MATRIX)};
  for (const auto& c : copies) {
    // Stops on a null result, since the next lines read through the pointer.
    ASSERT_TRUE(c);
    EXPECT_EQ(c->width(), 0);
    EXPECT_EQ(c->height(), 0);
  }
}

}  // namespace
}  // namespace game
