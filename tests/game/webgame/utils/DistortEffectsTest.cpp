/*
 * Exercises the distortion and mosaic filters together with the noise maps that drive two of them.
 * Most filter tests use a bitmap whose colours encode their own coordinates, so an output pixel
 * names the source pixel it was taken from. The displacement tests rebuild the noise map from
 * arguments written here and recompute each offset, so they hold only while those arguments agree
 * with what the filter uses. The mosaic tests draw a two-coloured node instead and look at whole
 * blocks.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "game/webgame/utils/DisplayObjectFilter.h"
#include "game/webgame/utils/NoiseMaps.h"
#include "game/webgame/utils/PixelTable.h"
#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/display/Shape.h"

namespace game {
namespace {

using namespace pixel_table;
using F = DisplayObjectFilter;

struct SourceCase {
  int x, y;    // result pixel
  int sx, sy;  // the source pixel it shows
};

// Works only on filtered copies of coordinateBitmap, where source pixel (sx, sy) has the colour
// rgb(20 * sx, 20 * sy, 0); an output colour therefore identifies its source exactly.
void expectSources(const runtime::BitmapData& out, const std::vector<SourceCase>& cases, const char* what) {
  for (const auto& c : cases)
    EXPECT_EQ(out.getPixel32(c.x, c.y), rgb(20 * c.sx, 20 * c.sy, 0))
        << what << ": (" << c.x << ", " << c.y << ") should show (" << c.sx << ", " << c.sy << ")";
}

// With d the distance from the centre and m the larger centre coordinate, the source lies at d * d
// / m in the same direction. From (4, 4), pixel (6, 4) has d = 2 and reads 4 / 4 = 1 away, at (5,
// 4); pixel (4, 7) has d = 3 and reads 2.25 away, at 6.25, cut to 6.
TEST(RadialDistortTest, SpherizeTakesTheSourceAtDistanceSquaredOverTheLargerCentreCoordinate) {
  auto src = coordinateBitmap(10, 10);
  // m = 4: inside the circle of radius 4 the picture bulges, on it nothing moves.
  expectSources(*F::spherizeFilter(*src, 4, 4),
                {{4, 4, 4, 4},
                 {6, 4, 5, 4},
                 {8, 4, 8, 4},
                 {4, 7, 4, 6},
                 {2, 4, 3, 4},
                 {1, 4, 1, 4},   // 1.75 is cut toward zero, not rounded
                 {9, 9, 9, 9}},  // 12.8 is held inside
                "spherize at (4, 4)");
  // m is the larger of the two coordinates, not the x one.
  expectSources(*F::spherizeFilter(*src, 2, 4), {{4, 4, 3, 4}, {2, 6, 2, 5}}, "spherize at (2, 4)");
}

// The source lies at sqrt(d * degree) from the centre. With degree 1, (8, 4) has d = 4 and reads 2
// away, at (6, 4).
TEST(RadialDistortTest, PinchTakesTheSourceAtTheRootOfTheDistanceTimesDegree) {
  auto src = coordinateBitmap(10, 10);
  expectSources(*F::pinchFilter(*src, 4, 4, 1), {{8, 4, 6, 4}, {5, 4, 5, 4}, {4, 0, 4, 2}, {0, 0, 2, 2}},
                "pinch degree 1");
  // Left out, the degree is 16: (3, 4) has d = 1 and reads sqrt(16) = 4 away, at (0, 4), while (8,
  // 4) would read 8 away, at x = 12, and is held at the last column, 9.
  expectSources(*F::pinchFilter(*src, 4, 4), {{4, 4, 4, 4}, {8, 4, 9, 4}, {3, 4, 0, 4}}, "pinch degree 16");
}

// A centre of (0, 0) makes the spherize divisor 0, and NaN in a centre or degree yields no source
// position, so the filters must fall back to the unchanged picture.
TEST(RadialDistortTest, AnUnusableCentreGivesAPlainCopy) {
  auto src = coordinateBitmap(4, 4);
  const double nan = std::nan("");
  for (const auto& out : {F::spherizeFilter(*src, 0, 0), F::spherizeFilter(*src, nan, 2), F::pinchFilter(*src, 2, nan),
                          F::pinchFilter(*src, 2, 2, nan), F::lightingFilter(*src, nan, 0)})
    for (int y = 0; y < 4; ++y) EXPECT_EQ(rowOf(*out, y), rowOf(*src, y));
}

TEST(NoiseMapTest, SeededRandomIsTheMinimalStandardGenerator) {
  noise_maps::SeededRandom r(1);
  // Each state is the last one times 16807 modulo 2^31 - 1. From 1 that gives 16807, then 16807 *
  // 16807 = 282475249; the third product is the first to exceed the modulus and so checks the
  // reduction.
  EXPECT_EQ(r.next(), 16807u);
  EXPECT_EQ(r.next(), 282475249u);
  EXPECT_EQ(r.next(), 1622650073u);
  noise_maps::SeededRandom zero(0);  // a zero state would stay zero for ever
  EXPECT_NE(zero.next(), 0u);
}

TEST(NoiseMapTest, PerlinMapRepeatsIsCentredOnItsLatticeAndFillsOnlyRed) {
  auto make = [](std::int64_t seed) { return noise_maps::perlinNoise(12, 12, 3, 3, 1, seed, true, 1); };
  auto a = make(1), b = make(1), other = make(2);
  bool varies = false, seedMatters = false;
  for (int y = 0; y < 12; ++y) {
    EXPECT_EQ(rowOf(*a, y), rowOf(*b, y));
    for (int x = 0; x < 12; ++x) {
      const std::uint32_t p = a->getPixel32(x, y);
      EXPECT_EQ(p & 0xFF00FFFFu, 0xFF000000u) << x << ", " << y;  // green and blue 0, opaque
      // A base of 3 puts a lattice point on every third pixel. Gradient noise is zero there, and
      // zero is stored as the middle value 128.
      if (x % 3 == 0 && y % 3 == 0) {
        EXPECT_EQ(channelOf(p, 16), 128) << x << ", " << y;
      }
      // Without this a flat map of 128 would pass the checks above.
      varies |= std::abs(channelOf(p, 16) - 128) > 8;
      seedMatters |= p != other->getPixel32(x, y);
    }
  }
  EXPECT_TRUE(varies);
  EXPECT_TRUE(seedMatters);
}

TEST(NoiseMapTest, PerlinNoiseIsSmoothAtLargeBases) {
  // With a base of 30, neighbours are a thirtieth of a cell apart, so a jump above 16 levels would
  // mean a broken blend between lattice points.
  auto map = noise_maps::perlinNoise(60, 1, 30, 30, 1, 7, true, 1);
  for (int x = 1; x < 60; ++x)
    EXPECT_LE(std::abs(channelOf(map->getPixel32(x, 0), 16) - channelOf(map->getPixel32(x - 1, 0), 16)), 16) << x;
  // Turbulence is the magnitude: zero at the lattice.
  EXPECT_EQ(channelOf(noise_maps::perlinNoise(4, 1, 3, 3, 2, 7, false, 1)->getPixel32(0, 0), 16), 0);
}

TEST(NoiseMapTest, RandomMapRepeatsAndSpreadsOverTheAskedRange) {
  auto a = noise_maps::randomNoise(8, 8, 888888, 0, 255, 7), b = noise_maps::randomNoise(8, 8, 888888, 0, 255, 7);
  int low = 0, high = 0, grey = 0;
  for (int y = 0; y < 8; ++y) {
    EXPECT_EQ(rowOf(*a, y), rowOf(*b, y));
    for (std::uint32_t p : rowOf(*a, y)) {
      EXPECT_EQ(p >> 24, 0xFFu);
      low += channelOf(p, 16) < 64;
      high += channelOf(p, 16) > 192;
      grey += channelOf(p, 16) == channelOf(p, 8) && channelOf(p, 8) == channelOf(p, 0);
    }
  }
  EXPECT_GT(low, 0);
  EXPECT_GT(high, 0);
  // Independent channels hardly ever agree, so of the 64 pixels only a stray few may be grey.
  EXPECT_LT(grey, 4);  // three channels drawn apart
  // Both ends of the range are included: 10 and 12 are allowed values.
  for (std::uint32_t p : rowOf(*noise_maps::randomNoise(16, 1, 3, 10, 12, 7), 0))
    for (int shift : {16, 8, 0}) EXPECT_TRUE(channelOf(p, shift) >= 10 && channelOf(p, shift) <= 12);
}

// What displacing by the map's red channel in x and y alike gives, clear from outside.
void expectDisplaced(const runtime::BitmapData& src, const runtime::BitmapData& map, const runtime::BitmapData& out,
                     double scale) {
  int moved = 0, cleared = 0;
  for (int y = 0; y < src.height(); ++y) {
    for (int x = 0; x < src.width(); ++x) {
      // Red 128 means no shift. At scale 40 red 0 gives -20 and red 255 gives 19.84, floored to
      // 19. The floor matters below the middle: red 127 gives -0.16 and moves by -1, where a cast
      // alone would give 0.
      const int d = static_cast<int>(std::floor((channelOf(map.getPixel32(x, y), 16) - 128) * scale / 256));
      const int sx = x + d, sy = y + d;
      const bool inside = sx >= 0 && sy >= 0 && sx < src.width() && sy < src.height();
      EXPECT_EQ(out.getPixel32(x, y), inside ? src.getPixel32(sx, sy) : 0u) << x << ", " << y;
      moved += d != 0;
      cleared += !inside;
    }
  }
  EXPECT_GT(moved, 0);
  // Scale 40 can shift by more than the 12 pixels of the test bitmaps, so some sources must fall
  // outside; at scale 5 the shift stays within -3 to 2 and clearing is not demanded.
  if (scale >= 40) {
    EXPECT_GT(cleared, 0);
  }
}

TEST(DisplaceTest, WaterColourFollowsItsPerlinMap) {
  auto src = coordinateBitmap(12, 12);
  auto map = noise_maps::perlinNoise(12, 12, 3, 3, 1, 1, true, 1);
  expectDisplaced(*src, *map, *F::waterColorFilter(*src, 40, 40), 40);
  expectDisplaced(*src, *map, *F::waterColorFilter(*src), 5);
}

TEST(DisplaceTest, DiffuseFollowsItsRandomMap) {
  auto src = coordinateBitmap(12, 12);
  auto map = noise_maps::randomNoise(12, 12, 888888, 0, 255, 7);
  expectDisplaced(*src, *map, *F::diffuseFilter(*src, 40, 40), 40);
  expectDisplaced(*src, *map, *F::diffuseFilter(*src), 5);
}

// Red left of the origin, blue right of it: 20 x 10 in all.
runtime::NodePtr twoColourNode() {
  auto node = std::make_shared<runtime::Sprite>();
  // The red half starts at x = -10, so a filter that drew from the node's origin instead of its
  // bounds would lose it.
  for (auto [x, colour] : {std::pair{-10.0, 0xFF0000u}, std::pair{0.0, 0x0000FFu}}) {
    auto half = std::make_shared<runtime::Shape>();
    half->graphics().beginFill(colour);
    half->graphics().drawRect(x, 0, 10, 10);
    node->addChild(half);
  }
  return node;
}

TEST(MosaicNodeTest, DrawsTheNodeReducedAndEnlargedIntoHardBlocks) {
  auto node = twoColourNode();
  const std::uint32_t red = 0xFFFF0000u, blue = 0xFF0000FFu;
  // At 0.1 the 20 x 10 picture shrinks to 2 x 1, giving two blocks of 10 whose border falls
  // exactly on the colour change, so no block mixes.
  for (double scale : {0.1, 1.0, 5.0}) {  // 5 is held at 1
    auto out = F::mosaicFilter2(*node, scale);
    ASSERT_EQ(out->width(), 20);
    ASSERT_EQ(out->height(), 10);
    for (auto [x, y, colour] : {std::tuple{0, 0, red}, {9, 9, red}, {10, 0, blue}, {19, 9, blue}})
      EXPECT_EQ(out->getPixel32(x, y), colour) << "scale " << scale << " at " << x << ", " << y;
  }
  // Blocks of 4: the one across the colour border mixes both, its neighbours do not.
  auto quarter = F::mosaicFilter2(*node, 0.25);
  EXPECT_EQ(quarter->getPixel32(7, 0), red);
  // This block spans x = 8 to 11, two red and two blue columns, so red and blue each average 255 /
  // 2, about 128.
  EXPECT_EQ(quarter->getPixel32(8, 0), quarter->getPixel32(11, 3));
  EXPECT_NEAR(channelOf(quarter->getPixel32(8, 0), 16), 128, 2);
  EXPECT_NEAR(channelOf(quarter->getPixel32(8, 0), 0), 128, 2);
  EXPECT_EQ(quarter->getPixel32(12, 0), blue);
}

// A scale of 0 must still leave one pixel to enlarge. Half the node is red and half blue, hence
// about 128 in both channels, while alpha stays full.
TEST(MosaicNodeTest, AtTheLowerLimitTheWholeNodeIsOneBlockOfItsAverage) {
  auto out = F::mosaicFilter2(*twoColourNode(), 0);
  const std::uint32_t p = out->getPixel32(0, 0);
  EXPECT_EQ(out->getPixel32(19, 9), p);
  EXPECT_EQ(out->getPixel32(10, 5), p);
  EXPECT_NEAR(static_cast<int>(p >> 24), 255, 1);
  EXPECT_NEAR(channelOf(p, 16), 128, 2);
  EXPECT_NEAR(channelOf(p, 0), 128, 2);
}

}  // namespace
}  // namespace game
