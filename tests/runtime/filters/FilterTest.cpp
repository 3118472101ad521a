/*
 * Runs the colour matrix, box blur, glow and displacement filters on tiny images and checks single
 * pixels. The filters change a cairo surface in place, so a test that applies one several times
 * makes a new image or refills the old one first. Image wraps such a surface and gives access to
 * raw premultiplied pixels, while the blur test works on a plain byte buffer. Sizes and colours
 * are chosen so that the expected values can be worked out by hand. Where exact values would say
 * too much about the method, the tests check bounds or direction instead.
 */
#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "runtime/display/BitmapData.h"
#include "runtime/filters/BoxBlur.h"
#include "runtime/filters/ColorMatrixFilter.h"
#include "runtime/filters/DisplacementMapFilter.h"
#include "runtime/filters/GlowFilter.h"

using namespace runtime;

namespace {

// A premultiplied ARGB32 image with plain pixel access for the checks.
struct Image {
  // Owned by the Image and destroyed with it; copying is deleted because two owners would destroy
  // the same surface twice.
  cairo_surface_t* s;
  Image(int w, int h) : s(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h)) {}
  ~Image() { cairo_surface_destroy(s); }
  Image(const Image&) = delete;
  Image& operator=(const Image&) = delete;
  // Flushing first makes finished cairo drawing visible in the memory. The stride counts bytes, so
  // the row is found on the byte pointer before the cast to pixels. Coordinates are not checked,
  // and they ignore a device offset on the surface. To write, use set(), which also tells cairo
  // about the change.
  std::uint32_t& px(int x, int y) {
    cairo_surface_flush(s);
    auto* row = cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s);
    return reinterpret_cast<std::uint32_t*>(row)[x];
  }
  // No channel may exceed alpha in a premultiplied pixel: red at half opacity is 0x80800000, not
  // 0x80FF0000.
  void set(int x, int y, std::uint32_t premultiplied) {
    px(x, y) = premultiplied;
    cairo_surface_mark_dirty(s);
  }
  // Whole-number coordinates fall on pixel borders, so the rectangle is opaque throughout, without
  // half-covered edges.
  void fillRect(int x, int y, int w, int h, double r, double g, double b) {
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgb(cr, r, g, b);
    cairo_rectangle(cr, x, y, w, h);
    cairo_fill(cr);
    cairo_destroy(cr);
  }
  static int a(std::uint32_t p) { return static_cast<int>(p >> 24); }
  static int r(std::uint32_t p) { return static_cast<int>((p >> 16) & 0xFF); }
  static int g(std::uint32_t p) { return static_cast<int>((p >> 8) & 0xFF); }
  static int b(std::uint32_t p) { return static_cast<int>(p & 0xFF); }
};

// Four rows for red, green, blue and alpha, each with four factors and an offset. The three
// weights add up to 1, which is why white stays white.
const ColorMatrixFilter::Matrix kGrey = {0.3086, 0.6094, 0.082, 0, 0, 0.3086, 0.6094, 0.082, 0, 0,
                                         0.3086, 0.6094, 0.082, 0, 0, 0,      0,      0,     1, 0};

TEST(ColorMatrix, GreyTurnsRedIntoEqualChannelsOfItsWeightAndKeepsWhiteAndAlpha) {
  Image img(4, 1);
  img.set(0, 0, 0xFFFF0000);  // red
  img.set(1, 0, 0xFFFFFFFF);  // white
  img.set(2, 0, 0x80800000);  // red at half opacity
  img.set(3, 0, 0x00000000);  // transparent
  ColorMatrixFilter(kGrey).apply(img.s);

  // 0.3086 * 255 is 78.69, which rounds to 79. At alpha 128 the same grey is stored as 79 * 128 /
  // 255, about 39.7, hence the tolerance of 1 below.
  const int grey = static_cast<int>(std::lround(0.3086 * 255));
  const auto red = img.px(0, 0);
  EXPECT_EQ(Image::a(red), 255);
  EXPECT_EQ(Image::r(red), grey);
  EXPECT_EQ(Image::g(red), grey);
  EXPECT_EQ(Image::b(red), grey);
  EXPECT_EQ(img.px(1, 0), 0xFFFFFFFFu);
  // Unpremultiplied colour is what turns grey: the half-opaque red greys like opaque red.
  const auto half = img.px(2, 0);
  EXPECT_EQ(Image::a(half), 128);
  EXPECT_NEAR(Image::r(half), grey * 128 / 255.0, 1);
  EXPECT_EQ(Image::r(half), Image::g(half));
  EXPECT_EQ(Image::g(half), Image::b(half));
  EXPECT_EQ(img.px(3, 0), 0u);
}

TEST(ColorMatrix, OffsetsAreInChannelUnitsAndResultsAreHeld) {
  struct Case {
    ColorMatrixFilter::Matrix m;
    std::uint32_t in, out;  // premultiplied
  };
  // The input 0xFF32463C is red 50, green 70, blue 60. The first case gives 150, 70 and 30, which
  // is 0xFF96461E; the negative gives 205, 185 and 195, which is 0xFFCDB9C3. Halving alpha turns
  // 255 into 128, and the stored red falls with it because it is premultiplied.
  const Case cases[] = {
      // +100 red, -30 blue.
      {{1, 0, 0, 0, 100, 0, 1, 0, 0, 0, 0, 0, 1, 0, -30, 0, 0, 0, 1, 0}, 0xFF32463C, 0xFF96461E},
      // Offsets past the range are held at 0 and 255.
      {{1, 0, 0, 0, 300, 0, 1, 0, 0, -300, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0}, 0xFF32463C, 0xFFFF003C},
      // Negative: 255 - channel.
      {{-1, 0, 0, 0, 255, 0, -1, 0, 0, 255, 0, 0, -1, 0, 255, 0, 0, 0, 1, 0}, 0xFF32463C, 0xFFCDB9C3},
      // Alpha halved by its factor; the colour stays the same unpremultiplied.
      {{1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0.5, 0}, 0xFFFF0000, 0x80800000},
      // An alpha offset shows a transparent pixel in the colour the rows give it.
      {{0, 0, 0, 0, 255, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 255}, 0x00000000, 0xFFFF0000},
  };
  for (const auto& c : cases) {
    Image img(1, 1);
    img.set(0, 0, c.in);
    ColorMatrixFilter(c.m).apply(img.s);
    EXPECT_EQ(img.px(0, 0), c.out) << std::hex << c.in << " -> " << img.px(0, 0);
  }
}

// Fractional widths and three passes must not let rounding wear a flat area down, even at level 1
// or with a blur wider than the image. Passing the level as the last argument keeps the border
// pixels exact as well.
TEST(BoxBlur, KeepsFlatAreasExactAndSpreadsAPointEvenly) {
  for (double width = 1; width <= 40; width += 0.37) {
    for (std::uint8_t level : {std::uint8_t{1}, std::uint8_t{128}, std::uint8_t{255}}) {
      std::vector<std::uint8_t> flat(30 * 20, level);
      filters_detail::boxBlur(flat, 30, 20, width, width, 3, level);
      for (auto v : flat) ASSERT_EQ(v, level) << "width " << width;
    }
  }
  std::vector<std::uint8_t> point(5 * 5, 0);
  point[2 * 5 + 2] = 255;
  // Width 3 across, 1 down and a single pass share 255 among three neighbours in the middle row,
  // 85 each; the other rows stay empty.
  filters_detail::boxBlur(point, 5, 5, 3, 1, 1, 0);
  EXPECT_EQ(point, (std::vector<std::uint8_t>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 85, 85, 85, 0,  //
                                              0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

// A 40 x 40 transparent image with an opaque blue 10 x 10 square at (15, 15).
struct GlowScene : ::testing::Test {
  // The square covers pixels 15 to 24 in both directions, which the tests below rely on when they
  // pick points inside, at the edge and outside.
  Image img{40, 40};
  void SetUp() override { img.fillRect(15, 15, 10, 10, 0, 0, 1); }
};

// The point (13, 20) lies two pixels left of the square and must be pure glow colour. The corner
// (15, 15) must keep its exact blue, so the glow may not tint even the outermost pixels of the
// shape.
TEST_F(GlowScene, OuterGlowColoursAroundTheShapeAndLeavesItAndTheDistanceAlone) {
  GlowFilter glow(0xFF0000, 1, 6, 6, 2, 1);
  glow.apply(img.s);
  const auto beside = img.px(13, 20);
  EXPECT_GT(Image::a(beside), 0);
  EXPECT_GT(Image::r(beside), 0);
  EXPECT_EQ(Image::b(beside), 0);
  EXPECT_EQ(img.px(20, 20), 0xFF0000FFu);
  EXPECT_EQ(img.px(15, 15), 0xFF0000FFu);
  EXPECT_EQ(img.px(2, 2), 0u);
}

// Red is mixed into the edge without changing its alpha. Nothing is drawn outside the shape, so
// the filter asks for no margin.
TEST_F(GlowScene, InnerGlowColoursOnlyInsideFromTheEdges) {
  GlowFilter glow(0xFF0000, 1, 6, 6, 2, 1, true);
  glow.apply(img.s);
  for (int x = 0; x < 40; ++x)
    for (int y = 0; y < 40; ++y)
      if (x < 15 || x >= 25 || y < 15 || y >= 25) {
        ASSERT_EQ(img.px(x, y), 0u) << x << "," << y;
      }
  const auto edge = img.px(15, 20);
  EXPECT_EQ(Image::a(edge), 255);
  EXPECT_GT(Image::r(edge), 0);
  EXPECT_LT(Image::b(edge), 255);
  EXPECT_EQ(img.px(20, 20), 0xFF0000FFu) << "the centre lies beyond the blur's reach";
  EXPECT_EQ(glow.margin(), 0);
}

// With the last flag set, the shape itself is erased and only the colour around it remains.
TEST_F(GlowScene, KnockoutKeepsOnlyTheGlow) {
  GlowFilter glow(0x00FF00, 1, 4, 4, 1, 1, false, true);
  glow.apply(img.s);
  EXPECT_EQ(img.px(20, 20), 0u);
  EXPECT_GT(Image::g(img.px(14, 20)), 0);
}

TEST_F(GlowScene, MarginCoversEverythingTheGlowReaches) {
  // A bound for every quality; for one pass also a tight one, so the offscreen image is
  // not grown for nothing.
  for (int quality : {1, 2, 3}) {
    for (double blur : {2.0, 5.5, 9.0}) {
      // The square leaves 25 transparent pixels on each side, so even the widest blur here ends
      // before the image border.
      Image big(60, 60);
      big.fillRect(25, 25, 10, 10, 0, 0, 1);
      GlowFilter glow(0xFF0000, 1, blur, blur, 10, quality);
      glow.apply(big.s);
      const int m = static_cast<int>(glow.margin());
      int farthest = 0;
      for (int x = 0; x < 60; ++x) {
        for (int y = 0; y < 60; ++y) {
          // Distance to the square, which covers 25 to 34, along each axis: x = 20 gives 5, x = 37
          // gives 3, and inside it is 0. The larger of the two axes counts, because the margin is
          // added to each side separately.
          const int dx = std::max({25 - x, x - 34, 0}), dy = std::max({25 - y, y - 34, 0});
          if (Image::a(big.px(x, y)) > 0) farthest = std::max(farthest, std::max(dx, dy));
        }
      }
      EXPECT_LE(farthest, m) << "blur " << blur << " quality " << quality;
      if (quality == 1) {
        EXPECT_GE(farthest, m - 1) << "blur " << blur;
      }
    }
  }
}

TEST_F(GlowScene, BlurGrowsSmoothlyWithTheParameter) {
  // As a tween drives the blur, the glow beside the shape brightens step by step.
  int last = -1;
  for (double blur = 1; blur <= 6; blur += 0.5) {
    Image fresh(40, 40);
    fresh.fillRect(15, 15, 10, 10, 0, 0, 1);
    GlowFilter glow;
    glow.setBlurX(blur);
    glow.setBlurY(blur);
    glow.apply(fresh.s);
    const int a = Image::a(fresh.px(13, 20));
    EXPECT_GE(a, last) << "blur " << blur;
    last = a;
  }
  EXPECT_GT(last, 0);
}

// Five pixels 1..5 in red; a map of red 0 with scaleX -2 moves everything by +1 pixel.
struct Displacement : ::testing::Test {
  Image img{5, 1};
  // A map value of 128 means no shift, and the shift is (value - 128) * scale / 256, so red 0 with
  // scale -2 gives +1. Each pixel then reads its right neighbour, which makes the picture appear
  // to move left.
  BitmapDataPtr map = std::make_shared<BitmapData>(5, 1, true, 0xFF000000);
  // Also called from inside the tests to restore the pixels after a filter has changed them.
  void SetUp() override {
    for (int x = 0; x < 5; ++x) img.set(x, 0, 0xFF000000u | static_cast<std::uint32_t>(x + 1) << 16);
  }
  std::vector<int> reds() {
    std::vector<int> out;
    for (int x = 0; x < 5; ++x) out.push_back(Image::r(img.px(x, 0)));
    return out;
  }
};

TEST_F(Displacement, ModesDecideWhatComesFromOutsideTheImage) {
  struct Case {
    DisplacementMapFilter::Mode mode;
    int last;
  };
  // Only the last pixel reads outside, at x = 5. Wrap takes the first pixel, 1, and Color takes
  // the red of the given colour, 0x7F. Clamp and Ignore both give 5 for different reasons: one
  // reads the nearest edge pixel, the other leaves the pixel unshifted.
  for (auto [mode, last] :
       {Case{DisplacementMapFilter::Mode::Wrap, 1}, Case{DisplacementMapFilter::Mode::Clamp, 5},
        Case{DisplacementMapFilter::Mode::Ignore, 5}, Case{DisplacementMapFilter::Mode::Color, 0x7F}}) {
    SetUp();
    DisplacementMapFilter f(map, {}, DisplacementMapFilter::RED, DisplacementMapFilter::RED, -2, 0, mode, 0x7F0000, 1);
    f.apply(img.s);
    EXPECT_EQ(reds(), (std::vector<int>{2, 3, 4, 5, last})) << static_cast<int>(mode);
  }
  EXPECT_EQ(DisplacementMapFilter::modeNamed("clamp"), DisplacementMapFilter::Mode::Clamp);
  EXPECT_EQ(DisplacementMapFilter::modeNamed("color"), DisplacementMapFilter::Mode::Color);
}

TEST_F(Displacement, MapPointPlacesTheMapFromTheNodeOrigin) {
  auto small = std::make_shared<BitmapData>(2, 1, true, 0xFF000000);
  // The two-pixel map placed at x = 1 covers pixels 1 and 2, which read 3 and 4. Pixels beyond the
  // map keep their values.
  DisplacementMapFilter f(small, {1, 0}, DisplacementMapFilter::RED, DisplacementMapFilter::RED, -2, 0,
                          DisplacementMapFilter::Mode::Clamp);
  f.apply(img.s);
  EXPECT_EQ(reds(), (std::vector<int>{1, 3, 4, 4, 5}));

  SetUp();
  // The map now starts at pixel 2 + 1 = 3. Pixel 3 reads 5, and pixel 4 would read outside and is
  // clamped to its own 5.
  cairo_surface_set_device_offset(img.s, 2, 0);  // the node's origin sits 2 pixels in
  f.apply(img.s);
  EXPECT_EQ(reds(), (std::vector<int>{1, 2, 3, 5, 5}));
}

// 0x80 is 128, the value without a shift, so even a scale of 50 moves nothing. The margin still
// has to allow for the largest possible shift, 128 * 50 / 256 = 25, whatever this map contains.
TEST_F(Displacement, NeutralMapLeavesTheImageAlone) {
  auto neutral = std::make_shared<BitmapData>(5, 1, true, 0xFF808080);
  DisplacementMapFilter f(neutral, {}, DisplacementMapFilter::RED, DisplacementMapFilter::GREEN, 50, 50);
  f.apply(img.s);
  EXPECT_EQ(reds(), (std::vector<int>{1, 2, 3, 4, 5}));
  EXPECT_GE(f.margin(), 25);
}

}  // namespace
