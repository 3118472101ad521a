#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "RenderTestSupport.h"
#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/render/RasterCache.h"
#include "runtime/render/Renderer.h"
#include "runtime/render/SvgShape.h"

using namespace runtime;
using rendertest::pixel;
using rendertest::rect;

TEST(RenderCache, ChangedGraphicsAreRedrawnNotTakenFromTheCache) {
  auto root = std::make_shared<Sprite>();
  auto r = rect(0, 0, 20, 20, 0xFF0000);
  root->addChild(r);
  Renderer renderer;
  renderer.renderFrame(*root, 1, 64, 32);
  EXPECT_EQ(pixel(renderer.frame(), 10, 10), 0xFFFF0000u);
  r->graphics().clear();
  r->graphics().beginFill(0x00FF00);
  r->graphics().drawRect(0, 0, 20, 20);
  renderer.renderFrame(*root, 1, 64, 32);
  EXPECT_EQ(pixel(renderer.frame(), 10, 10), 0xFF00FF00u);
}

TEST(RenderCache, InstancesOfOneDrawingShareOneRaster) {
  rendertest::TempDir dir;
  auto file = dir.write(
      "dot.svg",
      R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="20"><circle id="d" cx="10" cy="10" r="8"/></svg>)");
  RasterCache cache;
  auto a = SvgShape::fromFile(file, "d");
  auto b = SvgShape::fromFile(file, "d");
  ASSERT_TRUE(a && b);
  RasterPtr ra = cache.get(*a, 1.5, 1.5, ScaleSteps::Fine);
  RasterPtr rb = cache.get(*b, 1.5, 1.5, ScaleSteps::Fine);
  EXPECT_EQ(ra, rb);
  EXPECT_NE(cache.get(*b, 3, 3, ScaleSteps::Fine), ra);
  // The raster answers alpha probes in local units.
  EXPECT_EQ(ra->alphaAt({10, 10}), 255);
  EXPECT_EQ(ra->alphaAt({1, 1}), 0);
  SvgDocument::clearCache();
}

TEST(RenderCache, PartialFramesRedrawOnlyWhatChanged) {
  auto root = std::make_shared<Sprite>();
  auto a = rect(0, 0, 10, 10, 0xFF0000);
  auto b = rect(0, 0, 10, 10, 0x0000FF);
  b->setX(100);
  root->addChild(a);
  root->addChild(b);
  Renderer renderer;
  renderer.renderFrame(*root, 1, 200, 100);
  EXPECT_TRUE(renderer.renderFrame(*root, 1, 200, 100).empty());

  a->setX(20);
  auto damage = renderer.renderFrame(*root, 1, 200, 100);
  ASSERT_FALSE(damage.empty());
  IntRect all;
  for (auto& d : damage) all = all.united(d);
  EXPECT_LT(all.right(), 100);                            // b untouched
  EXPECT_EQ(pixel(renderer.frame(), 5, 5), 0xFFFFFFFFu);  // old place cleared
  EXPECT_EQ(pixel(renderer.frame(), 25, 5), 0xFFFF0000u);

  a->removeFromParent();
  renderer.renderFrame(*root, 1, 200, 100);
  EXPECT_EQ(pixel(renderer.frame(), 25, 5), 0xFFFFFFFFu);
}

TEST(RenderCache, ReorderingRedrawsTheOverlap) {
  auto root = std::make_shared<Sprite>();
  auto a = rect(0, 0, 40, 40, 0xFF0000);
  auto b = rect(20, 20, 40, 40, 0x0000FF);
  auto c = rect(150, 0, 10, 10, 0x00FF00);
  root->addChild(a);
  root->addChild(c);
  root->addChild(b);
  Renderer renderer;
  renderer.renderFrame(*root, 1, 200, 100);
  EXPECT_EQ(pixel(renderer.frame(), 30, 30), 0xFF0000FFu);
  root->setChildIndex(b, 0);  // b now under a, nothing else changed
  renderer.renderFrame(*root, 1, 200, 100);
  EXPECT_EQ(pixel(renderer.frame(), 30, 30), 0xFFFF0000u);
  EXPECT_LT(renderer.lastStats().damagedFraction, 0.5);
}

TEST(RenderCache, AMaskChangeRedrawsTheMaskedNode) {
  auto root = std::make_shared<Sprite>();
  auto content = rect(0, 0, 100, 40, 0x0000FF);
  auto mask = rect(0, 0, 20, 40, 0);
  root->addChild(content);
  root->addChild(mask);
  content->setMask(mask);
  Renderer renderer;
  renderer.renderFrame(*root, 1, 200, 100);
  EXPECT_EQ(pixel(renderer.frame(), 50, 20), 0xFFFFFFFFu);
  mask->setX(40);
  renderer.renderFrame(*root, 1, 200, 100);
  EXPECT_EQ(pixel(renderer.frame(), 50, 20), 0xFF0000FFu);
  EXPECT_EQ(pixel(renderer.frame(), 10, 20), 0xFFFFFFFFu);
}

TEST(RenderCache, StillNodesSnapToWholePixelsMovingNodesDoNot) {
  auto root = std::make_shared<Sprite>();
  auto r = rect(0, 0, 10, 10, 0xFF0000);
  r->setX(10.5);
  root->addChild(r);
  Renderer renderer;
  renderer.renderFrame(*root, 1, 64, 32);
  int green = rendertest::channel(pixel(renderer.frame(), 10, 5), 8);
  EXPECT_TRUE(green == 0 || green == 255) << green;
  // Moving every frame: drawn at its true place, the edge pixel half covered.
  r->setX(11.5);
  renderer.renderFrame(*root, 1, 64, 32);
  r->setX(12.5);
  renderer.renderFrame(*root, 1, 64, 32);
  green = rendertest::channel(pixel(renderer.frame(), 12, 5), 8);
  EXPECT_GT(green, 60);
  EXPECT_LT(green, 200);
  // Once it rests, it snaps again.
  renderer.renderFrame(*root, 1, 64, 32);
  renderer.renderFrame(*root, 1, 64, 32);
  green = rendertest::channel(pixel(renderer.frame(), 12, 5), 8);
  EXPECT_TRUE(green == 0 || green == 255) << green;
}

// Scales whose raster could never be made are refused before any pixel measure becomes
// an int; the node is then drawn directly, and hit tests far outside it find nothing.
TEST(RenderCache, ExtremeScalesAreRefusedWithoutOverflow) {
  RasterCache cache;
  auto r = rect(-5, -5, 10, 10, 0xFF0000);
  for (double s : {1e12, 1e300, std::numeric_limits<double>::infinity(), std::nan("")})
    EXPECT_EQ(cache.get(*r, s, 1, ScaleSteps::Fine), nullptr) << s;
  auto fine = cache.get(*r, 2, 2, ScaleSteps::Fine);
  ASSERT_TRUE(fine);
  EXPECT_GT(fine->alphaAt({0, 0}), 0);
  EXPECT_EQ(fine->alphaAt({1e300, -1e300}), 0);

  auto root = std::make_shared<Sprite>();
  r->setX(20);
  r->setY(16);
  r->setScaleX(1e12);
  root->addChild(r);
  Renderer renderer;
  renderer.renderFrame(*root, 1, 64, 32);
  EXPECT_EQ(pixel(renderer.frame(), 40, 16), 0xFFFF0000u);
}
