/*
 * Draws small display trees with the real renderer and compares single pixels of the result with
 * colours worked out by hand. Most cases are rows of a table: a builder makes the tree, the tree
 * is drawn over white at two scales, and probes given in stage units are turned into pixel
 * positions. The tests after the table check masks against hit testing, drawing into a bitmap,
 * bitmap smoothing and PNG output. Each one builds its own nodes, so no test relies on another
 * having run.
 */
#include <cairo.h>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "RenderTestSupport.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/display/Stage.h"
#include "runtime/filters/ColorMatrixFilter.h"
#include "runtime/render/Renderer.h"
#include "runtime/render/SvgShape.h"

using namespace runtime;
using rendertest::channel;
using rendertest::pixel;
using rendertest::rect;

namespace {

// Probes keep clear of drawn edges, because a partly covered edge pixel would match neither
// colour.
struct Probe {
  double x, y;        // stage units
  std::uint32_t rgb;  // expected colour over the white ground
};

struct Scene {
  const char* name;
  // A builder rather than a finished tree, so each scale starts from new nodes and carries nothing
  // over from the run before.
  std::function<SpritePtr()> build;
  std::vector<Probe> probes;
};

// Paints every transparent pixel blue: shows where the filter ran and that it got the
// margin around the node.
class FillEmptyFilter : public Filter {
 public:
  double margin() const override { return 6; }
  void apply(cairo_surface_t* image) const override {
    // Cairo needs the flush before its pixels are touched directly, and the mark_dirty below once
    // they have been written.
    cairo_surface_flush(image);
    unsigned char* data = cairo_image_surface_get_data(image);
    int stride = cairo_image_surface_get_stride(image);
    for (int y = 0; y < cairo_image_surface_get_height(image); ++y) {
      auto* row = reinterpret_cast<std::uint32_t*>(data + y * stride);
      for (int x = 0; x < cairo_image_surface_get_width(image); ++x) {
        // The top byte is alpha. Only wholly empty pixels are filled, so half-covered edges keep
        // their colour; the fill is opaque, so its premultiplied form is the same number.
        if ((row[x] >> 24) == 0) row[x] = 0xFF0000FF;
      }
    }
    cairo_surface_mark_dirty(image);
  }
  std::shared_ptr<Filter> clone() const override { return std::make_shared<FillEmptyFilter>(); }
};

std::vector<Scene> scenes() {
  return {
      {"a node scaled to nothing leaves the rest drawn",
       [] {
         auto root = std::make_shared<Sprite>();
         auto gone = rect(0, 0, 50, 50, 0x0000FF);
         gone->setScaleX(0);
         root->addChild(gone);
         auto star = SvgShape::fromFile(CARWASH_TEST_DATA "/../../assets/art/demo/star.svg", "", {0, 0});
         auto holder = std::make_shared<Sprite>();
         holder->addChild(star);
         // Zero on both axes leaves a matrix with no inverse, which would put a cairo context into
         // a lasting error state. The red square added last shows that drawing still works after
         // it.
         holder->setScaleX(0);
         holder->setScaleY(0);
         holder->setRotation(30);
         root->addChild(holder);
         auto after = rect(100, 40, 20, 20, 0xFF0000);
         root->addChild(after);
         return root;
       },
       {{110, 50, 0xFF0000}, {10, 10, 0xFFFFFF}}},
      {"translate and scale",
       [] {
         auto root = std::make_shared<Sprite>();
         auto r = rect(0, 0, 10, 10, 0xFF0000);
         r->setX(100);
         r->setY(20);
         r->setScaleX(3);
         root->addChild(r);
         return root;
       },
       {{105, 25, 0xFF0000}, {128, 25, 0xFF0000}, {132, 25, 0xFFFFFF}, {95, 25, 0xFFFFFF}, {105, 32, 0xFFFFFF}}},
      {"rotation about the registration point",
       [] {
         auto root = std::make_shared<Sprite>();
         auto r = rect(0, 0, 40, 10, 0x00FF00);
         r->setX(50);
         r->setY(50);
         // With y pointing down, the 40 by 10 bar swings to x 40..50, y 50..90, which is why (45,
         // 80) is green and (60, 52) is not.
         r->setRotation(90);
         root->addChild(r);
         return root;
       },
       {{45, 80, 0x00FF00}, {60, 52, 0xFFFFFF}, {45, 40, 0xFFFFFF}}},
      {"alpha of a leaf",
       [] {
         auto root = std::make_shared<Sprite>();
         auto r = rect(0, 0, 20, 20, 0x000000);
         r->setAlpha(0.5);
         root->addChild(r);
         return root;
       },
       {{10, 10, 0x808080}}},
      {"group alpha: overlapping children fade as one",
       [] {
         auto root = std::make_shared<Sprite>();
         auto group = std::make_shared<Sprite>();
         group->addChild(rect(0, 0, 30, 20, 0x000000));
         group->addChild(rect(20, 0, 30, 20, 0x000000));
         // The children overlap at x 20..30. Faded one by one they would leave about 0x40 there;
         // faded as a group, the overlap is the same 0x80 as the rest.
         group->setAlpha(0.5);
         root->addChild(group);
         return root;
       },
       {{10, 10, 0x808080}, {25, 10, 0x808080}, {40, 10, 0x808080}}},
      {"hidden nodes and their children are not drawn",
       [] {
         auto root = std::make_shared<Sprite>();
         auto group = std::make_shared<Sprite>();
         group->addChild(rect(0, 0, 30, 20, 0x000000));
         group->setVisible(false);
         root->addChild(group);
         return root;
       },
       {{10, 10, 0xFFFFFF}}},
      {"a mask clips the masked node to its drawn area",
       [] {
         auto root = std::make_shared<Sprite>();
         auto content = rect(0, 0, 100, 40, 0x0000FF);
         auto mask = rect(0, 0, 30, 40, 0x000000);
         mask->setX(20);
         root->addChild(content);
         root->addChild(mask);
         // The mask spans x 20..50. Its own fill is black, so a blue probe at 30 also shows that
         // the mask itself is not painted.
         content->setMask(mask);
         return root;
       },
       {{10, 20, 0xFFFFFF}, {30, 20, 0x0000FF}, {45, 20, 0x0000FF}, {60, 20, 0xFFFFFF}}},
      {"a filter runs on the node grown by its margin",
       [] {
         auto root = std::make_shared<Sprite>();
         auto r = rect(0, 0, 20, 20, 0xFF0000);
         r->setX(50);
         r->setY(30);
         // The square covers x 50..70, y 30..50, and the margin of 6 extends that to 44..76 and
         // 24..56. So 47 turns blue, while 40 lies outside the filtered area and stays white.
         r->setFilters({std::make_shared<FillEmptyFilter>()});
         root->addChild(r);
         return root;
       },
       {{60, 40, 0xFF0000}, {47, 40, 0x0000FF}, {60, 53, 0x0000FF}, {40, 40, 0xFFFFFF}}},
      {"the grey colour matrix on a red square",
       [] {
         auto root = std::make_shared<Sprite>();
         auto r = rect(0, 0, 20, 20, 0xFF0000);
         ColorMatrixFilter::Matrix grey = {0.3086, 0.6094, 0.082, 0, 0, 0.3086, 0.6094, 0.082, 0, 0,
                                           0.3086, 0.6094, 0.082, 0, 0, 0,      0,      0,     1, 0};
         // Pure red gives 0.3086 * 255 = 78.7 in every channel, hence 0x4F. The last row passes
         // alpha through.
         r->setFilters({std::make_shared<ColorMatrixFilter>(grey)});
         root->addChild(r);
         return root;
       },
       {{10, 10, 0x4F4F4F}, {30, 10, 0xFFFFFF}}},
      {"a later child covers an earlier one",
       [] {
         auto root = std::make_shared<Sprite>();
         root->addChild(rect(0, 0, 40, 40, 0xFF0000));
         root->addChild(rect(20, 0, 40, 40, 0x00FF00));
         return root;
       },
       {{10, 10, 0xFF0000}, {30, 10, 0x00FF00}}},
  };
}

// Compares red, green and blue but not alpha. The tolerance of 3 absorbs rounding, such as half
// black over white falling at 127.5.
void expectColour(std::uint32_t got, std::uint32_t want, const std::string& where) {
  for (int shift : {16, 8, 0}) {
    EXPECT_NEAR(channel(got, shift), channel(want, shift), 3) << where << std::hex << " got " << got;
  }
}

}  // namespace

TEST(RenderPixels, ScenesAtDesignAndDoubleScale) {
  for (const Scene& scene : scenes()) {
    for (double scale : {1.0, 2.0}) {
      SpritePtr root = scene.build();
      Renderer renderer;
      renderer.renderFrame(*root, scale, 200, 100);
      for (const Probe& p : scene.probes) {
        // The frame size is passed in stage units, so at scale 2 a probe at x 132 reads pixel 264.
        // The pixel helper does no bounds check, so probes must stay within 200 by 100.
        int px = static_cast<int>(p.x * scale), py = static_cast<int>(p.y * scale);
        expectColour(pixel(renderer.frame(), px, py), 0xFF000000 | p.rgb,
                     std::string(scene.name) + " at scale " + std::to_string(scale) + " (" + std::to_string(p.x) +
                         ", " + std::to_string(p.y) + ")");
      }
    }
  }
}

// Drawing and the shape test place a mask by the same rule: a mask on the display list
// where it stands (here under a parent of its own), one off the list in the space of the
// masked node's parent. The masked node shows where the rule puts the mask, and is hit
// exactly where it shows.
TEST(RenderPixels, MaskedNodeIsHitExactlyWhereItShows) {
  struct Case {
    bool maskOnList;
    Rect shows;
  };
  // Off the list, the mask's x 15..35 goes through the holder (doubled, then moved by 30) to
  // 60..100. On the list it stands at 50 + 15 = 65..85 and y 0..30, and the content starting at y
  // 10 leaves y 10..30.
  for (const Case& c : {Case{false, {60, 10, 40, 30}}, Case{true, {65, 10, 20, 20}}}) {
    const bool maskOnList = c.maskOnList;
    SCOPED_TRACE(maskOnList ? "mask on the display list" : "mask off the display list");
    auto root = std::make_shared<Sprite>();
    auto holder = std::make_shared<Sprite>();
    holder->setX(30);
    holder->setY(10);
    holder->setScaleX(2);
    root->addChild(holder);
    auto content = rect(0, 0, 60, 30, 0x0000FF);
    holder->addChild(content);
    auto mask = rect(0, 0, 20, 30, 0x000000);
    mask->setX(15);
    if (maskOnList) {
      auto maskParent = std::make_shared<Sprite>();
      maskParent->setX(50);
      maskParent->addChild(mask);
      root->addChild(maskParent);
    }
    content->setMask(mask);
    Renderer renderer;
    renderer.renderFrame(*root, 1, 200, 60);
    for (int y = 2; y < 60; y += 4) {
      for (int x = 2; x < 200; x += 4) {
        bool blue = pixel(renderer.frame(), x, y) == 0xFF0000FFu;
        // Tested at the pixel's centre. All edges fall on whole pixels, so each sample is either
        // exactly blue or not blue at all.
        EXPECT_EQ(blue, c.shows.contains({x + 0.5, y + 0.5})) << "drawn at " << x << ", " << y;
        EXPECT_EQ(content->hitTestPoint(x + 0.5, y + 0.5, true), blue) << "hit at " << x << ", " << y;
      }
    }
  }
}

TEST(RenderPixels, BitmapDrawWithOffsetMatrix) {
  auto root = std::make_shared<Sprite>();
  auto r = rect(10, 10, 10, 10, 0xFF0000);
  root->addChild(r);
  BitmapData bmp(20, 20, true, 0);
  std::uint64_t before = bmp.revision();
  // Shift the capture so the square lands at (0..10, 5..15).
  drawToBitmap(bmp, *root, Matrix::translation(-10, -5));
  EXPECT_NE(bmp.revision(), before);
  EXPECT_EQ(bmp.getPixel32(2, 7), 0xFFFF0000u);
  EXPECT_EQ(bmp.getPixel32(9, 14), 0xFFFF0000u);
  EXPECT_EQ(bmp.getPixel32(12, 7) >> 24, 0u);
  EXPECT_EQ(bmp.getPixel32(2, 2) >> 24, 0u);
}

TEST(RenderPixels, BitmapDrawLeavesOutTheSourceOwnTransformAndAlpha) {
  auto r = rect(0, 0, 4, 4, 0x00FF00);
  r->setX(100);
  // Were they applied, x = 100 would push the square off the 8 by 8 bitmap and the alpha would
  // thin it; opaque green rules out both.
  r->setAlpha(0.25);
  BitmapData bmp(8, 8, true, 0);
  drawToBitmap(bmp, *r);
  EXPECT_EQ(bmp.getPixel32(1, 1), 0xFF00FF00u);
}

TEST(RenderPixels, BitmapSmoothingOffKeepsHardPixels) {
  auto data = std::make_shared<BitmapData>(2, 1, true, 0);
  data->setPixel32(0, 0, 0xFFFF0000);
  data->setPixel32(1, 0, 0xFF0000FF);
  for (bool smoothing : {false, true}) {
    auto root = std::make_shared<Sprite>();
    auto b = std::make_shared<Bitmap>(data, smoothing);
    b->setScaleX(10.5);  // not a whole factor: resampled
    b->setScaleY(10);
    root->addChild(b);
    Renderer renderer;
    renderer.renderFrame(*root, 1, 40, 20);
    // The two source pixels meet at x = 10.5, in the middle of this pixel. Without smoothing
    // either colour is accepted, but no blend of them.
    std::uint32_t edge = pixel(renderer.frame(), 10, 5);
    if (!smoothing) {
      EXPECT_TRUE(edge == 0xFFFF0000u || edge == 0xFF0000FFu) << std::hex << edge;
    } else {
      EXPECT_GT(channel(edge, 16), 20) << std::hex << edge;
      EXPECT_GT(channel(edge, 0), 20) << std::hex << edge;
    }
    // These two lie outward of the source pixels' centres (5.25 and 15.75), away from the
    // neighbour, so both modes must give the pure colour.
    EXPECT_EQ(pixel(renderer.frame(), 3, 5), 0xFFFF0000u);
    EXPECT_EQ(pixel(renderer.frame(), 18, 5), 0xFF0000FFu);
  }
}

TEST(RenderPixels, PngShotOfAStage) {
  rendertest::TempDir dir;
  Stage stage;
  stage.addChild(rect(0, 0, 100, 100, 0x336699));
  auto file = (dir.path() / "shot.png").string();
  ASSERT_TRUE(writePng(stage, file, 0.5));
  cairo_surface_t* img = cairo_image_surface_create_from_png(file.c_str());
  // Cairo reports a failed load through the surface's status, not a null pointer, so this comes
  // before any pixel is read.
  ASSERT_EQ(cairo_surface_status(img), CAIRO_STATUS_SUCCESS);
  EXPECT_EQ(cairo_image_surface_get_width(img), 512);
  EXPECT_EQ(cairo_image_surface_get_height(img), 340);
  EXPECT_EQ(pixel(img, 20, 20), 0xFF336699u);
  EXPECT_EQ(pixel(img, 60, 20), 0xFFFFFFFFu);
  cairo_surface_destroy(img);
  // A missing folder is reported as false, not created.
  EXPECT_FALSE(writePng(stage, (dir.path() / "no-such-dir" / "x.png").string()));
}
