#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "RenderTestSupport.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/display/DrawContext.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Stage.h"
#include "runtime/filters/ColorMatrixFilter.h"
#include "runtime/render/RasterCache.h"
#include "runtime/render/Renderer.h"
#include "runtime/render/SvgShape.h"
#include "runtime/time/Clock.h"
#include "runtime/tween/Tween.h"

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

// A raster that only translates goes down at whole pixels, still or moving (a fractional
// composite would resample all of it); one that scales is resampled at its true size.
TEST(RenderCache, TranslatingRastersSnapToWholePixelsScalingOnesAreResampled) {
  auto root = std::make_shared<Sprite>();
  auto r = rect(0, 0, 10, 10, 0xFF0000);
  r->setX(10.5);
  root->addChild(r);
  Renderer renderer;
  auto edgeIsWhole = [&](int x) {
    int green = rendertest::channel(pixel(renderer.frame(), x, 5), 8);
    return green == 0 || green == 255;
  };
  renderer.renderFrame(*root, 1, 64, 32);
  EXPECT_TRUE(edgeIsWhole(10));
  for (double x : {11.5, 12.25, 12.5}) {
    r->setX(x);
    renderer.renderFrame(*root, 1, 64, 32);
    EXPECT_TRUE(edgeIsWhole(12)) << "moving to " << x;
  }
  // Growing every frame: drawn at its true size, the right edge pixel partly covered.
  r->setX(10);
  for (double k : {1.1, 1.2, 1.25}) {
    r->setScaleX(k);
    renderer.renderFrame(*root, 1, 64, 32);
  }
  int green = rendertest::channel(pixel(renderer.frame(), 22, 5), 8);
  EXPECT_GT(green, 60);
  EXPECT_LT(green, 200);
}

namespace {

// A grey look that counts how often it runs.
class CountingGrey : public Filter {
 public:
  explicit CountingGrey(int& runs) : m_runs(runs) {}
  void apply(cairo_surface_t* image) const override {
    ++m_runs;
    ColorMatrixFilter(kGreyMatrix).apply(image);
  }
  std::shared_ptr<Filter> clone() const override { return std::make_shared<CountingGrey>(m_runs); }
  static constexpr std::array<double, 20> kGreyMatrix = {0.3, 0.59, 0.11, 0, 0, 0.3, 0.59, 0.11, 0, 0,
                                                         0.3, 0.59, 0.11, 0, 0, 0,   0,    0,    1, 0};

 private:
  int& m_runs;
};

// Pixels with a channel more than `tolerance` apart.
long differingPixels(cairo_surface_t* a, cairo_surface_t* b, int tolerance = 0) {
  long n = 0;
  for (int y = 0; y < cairo_image_surface_get_height(a); ++y)
    for (int x = 0; x < cairo_image_surface_get_width(a); ++x) {
      const std::uint32_t pa = pixel(a, x, y), pb = pixel(b, x, y);
      bool off = false;
      for (int shift : {0, 8, 16, 24})
        off = off || std::abs(rendertest::channel(pa, shift) - rendertest::channel(pb, shift)) > tolerance;
      n += off;
    }
  return n;
}

// Pixels of the renderer's kept frame that differ from a fresh drawing of the same tree.
long offFromFresh(const Renderer& renderer, const DisplayObject& root) {
  cairo_surface_t* fresh = renderToImage(root, 1);
  const long n = differingPixels(renderer.frame(), fresh);
  cairo_surface_destroy(fresh);
  return n;
}

}  // namespace

// A filtered subtree whose content stays the same is filtered once and composited from
// that picture while it moves; at rest, and after any change inside, it is drawn anew,
// and the frame then equals a fresh drawing.
TEST(RenderCache, AFilteredSubtreeThatOnlyMovesIsFilteredOnce) {
  Stage stage(64, 32, 60);
  auto car = std::make_shared<Sprite>();
  auto body = rect(0, 0, 10, 8, 0xFF0000);
  car->addChild(body);
  car->addChild(rect(2, 8, 6, 3, 0x0000FF));
  int runs = 0;
  car->setFilters({std::make_shared<CountingGrey>(runs)});
  car->setX(4);
  stage.addChild(car);
  Renderer renderer;
  renderer.renderFrame(stage, 1, 64, 32);
  EXPECT_EQ(runs, 1);
  renderer.renderFrame(stage, 1, 64, 32);
  EXPECT_EQ(runs, 1) << "a frame without change draws nothing";
  for (double x : {5.0, 7.0, 9.5, 11.75, 14.25}) {
    car->setX(x);
    renderer.renderFrame(stage, 1, 64, 32);
  }
  EXPECT_EQ(runs, 1) << "moving, whole or fractional, reuses the picture";
  renderer.renderFrame(stage, 1, 64, 32);
  renderer.renderFrame(stage, 1, 64, 32);
  EXPECT_EQ(runs, 2) << "at rest at a fractional place it is drawn there exactly";
  // A fresh drawing of the same stage (its own filter run not counted).
  auto differsFromFresh = [&] {
    int counted = runs;
    cairo_surface_t* fresh = renderToImage(stage, 1);
    long n = differingPixels(renderer.frame(), fresh);
    cairo_surface_destroy(fresh);
    runs = counted;
    return n;
  };
  EXPECT_EQ(differsFromFresh(), 0);

  body->graphics().beginFill(0x00FF00);
  body->graphics().drawRect(0, 0, 4, 4);
  renderer.renderFrame(stage, 1, 64, 32);
  EXPECT_EQ(runs, 3) << "a change inside draws it anew";
  car->setScaleX(1.5);
  renderer.renderFrame(stage, 1, 64, 32);
  EXPECT_EQ(runs, 4) << "so does a new scale";
  renderer.renderFrame(stage, 1, 64, 32);
  renderer.renderFrame(stage, 1, 64, 32);
  EXPECT_EQ(runs, 5) << "drawn while scaling, drawn again once it rests";
  EXPECT_EQ(differsFromFresh(), 0);
}

// A container that stood still and unchanged gives its steps of the frame before again;
// any change under it is still drawn: a child's drawing, a bitmap's pixels changed in
// place, a child moved, the container itself moved or faded.
TEST(RenderCache, AStillContainerIsNotWalkedYetEveryChangeUnderItShows) {
  Stage stage(64, 48, 60);
  auto row = std::make_shared<Sprite>();
  auto first = rect(0, 0, 8, 8, 0xFF0000);
  auto second = rect(10, 0, 8, 8, 0x00FF00);
  auto data = std::make_shared<BitmapData>(6, 6, false, 0xFF0000FF);
  auto icon = std::make_shared<Bitmap>(data, true);
  icon->setX(20);
  auto inner = std::make_shared<Sprite>();
  inner->addChild(icon);
  row->addChild(first);
  row->addChild(second);
  row->addChild(inner);
  row->setY(4);
  stage.addChild(row);
  Renderer renderer;
  auto settle = [&] {
    for (int i = 0; i < 4; ++i) renderer.renderFrame(stage, 1, 64, 48);
    cairo_surface_t* fresh = renderToImage(stage, 1);
    const long off = differingPixels(renderer.frame(), fresh);
    cairo_surface_destroy(fresh);
    return off;
  };
  EXPECT_EQ(settle(), 0);
  first->graphics().beginFill(0xFFFF00);
  first->graphics().drawRect(0, 0, 8, 8);
  EXPECT_EQ(settle(), 0);
  EXPECT_EQ(pixel(renderer.frame(), 3, 7), 0xFFFFFF00u);
  data->setPixel32(1, 1, 0xFF00FF00);
  EXPECT_EQ(settle(), 0);
  EXPECT_EQ(pixel(renderer.frame(), 21, 5), 0xFF00FF00u);
  second->setX(12);
  EXPECT_EQ(settle(), 0);
  row->setX(9);
  EXPECT_EQ(settle(), 0);
  EXPECT_EQ(pixel(renderer.frame(), 12, 7), 0xFFFFFF00u);
  row->setAlpha(0.5);
  EXPECT_EQ(settle(), 0);
}

// The steps a still container keeps hold no raster the cache has let go: the container
// is walked again, so the budget bounds what is held.
TEST(RenderCache, AStillContainerLetsGoWhatTheCacheLetGo) {
  Stage stage(64, 48, 60);
  auto row = std::make_shared<Sprite>();
  row->addChild(rect(0, 0, 8, 8, 0xFF0000));
  stage.addChild(row);
  RasterCache cache;
  Renderer renderer({}, &cache);
  for (int i = 0; i < 4; ++i) renderer.renderFrame(stage, 1, 64, 48);
  const auto made = cache.stats().misses;
  cache.clear();
  renderer.invalidateAll();  // nothing changed: drawn whole only because it is asked to be
  renderer.renderFrame(stage, 1, 64, 48);
  EXPECT_EQ(cache.stats().misses, made + 1) << "the raster is asked for again, not kept by the container";
  EXPECT_EQ(cache.stats().entries, 1u);
}

// Steps kept for a container no longer drawn (a screen left behind) let go of a raster as
// soon as the cache lets it go, not once the container is walked again: held, they kept
// the pixels of a whole screen beyond the budget.
TEST(RenderCache, StepsKeptForAContainerNoLongerDrawnLetGoWithTheCache) {
  Stage stage(64, 48, 60);
  auto left = std::make_shared<Sprite>();
  auto shape = rect(0, 0, 60, 40, 0xFF0000);
  left->addChild(shape);
  stage.addChild(left);
  auto other = rect(0, 0, 8, 8, 0x00FF00);
  stage.addChild(other);
  RasterCache cache;
  Renderer renderer({}, &cache);
  // The container stands still while something else moves: its steps are kept.
  for (int x = 0; x < 4; ++x) {
    other->setX(x);
    renderer.renderFrame(stage, 1, 64, 48);
  }
  std::weak_ptr<const Raster> kept = cache.peek(*shape, 1, 1, ScaleSteps::Fine);
  ASSERT_FALSE(kept.expired());
  left->setVisible(false);
  renderer.renderFrame(stage, 1, 64, 48);
  cache.clear();
  other->setX(20);
  renderer.renderFrame(stage, 1, 64, 48);
  EXPECT_TRUE(kept.expired()) << "the hidden container's steps still hold a raster the cache let go";
  left->setVisible(true);
  for (int i = 0; i < 3; ++i) renderer.renderFrame(stage, 1, 64, 48);
  EXPECT_EQ(offFromFresh(renderer, stage), 0);
}

// A filtered node keeps its picture for each fraction of a pixel it rested at, and while
// it is off the screen: coming back to rest where it rested before filters nothing again.
TEST(RenderCache, AFilteredNodeBackWhereItRestedIsNotFilteredAgain) {
  Stage stage(64, 32, 60);
  auto car = std::make_shared<Sprite>();
  car->addChild(rect(0, 0, 10, 8, 0xFF0000));
  int runs = 0;
  car->setFilters({std::make_shared<CountingGrey>(runs)});
  stage.addChild(car);
  Renderer renderer;
  auto restAt = [&](double x) {
    car->setX(x);
    for (int i = 0; i < 3; ++i) renderer.renderFrame(stage, 1, 64, 32);
  };
  restAt(4.5);
  restAt(20.25);
  restAt(40.75);
  const int made = runs;
  restAt(8.5);
  restAt(36.25);
  restAt(90);  // off the screen
  restAt(-60);
  restAt(16.75);
  EXPECT_EQ(runs, made);
  EXPECT_EQ(offFromFresh(renderer, stage), 0);
}

// A frame in which nothing changed and nothing is settling is not even collected; a
// change of any kind is still drawn (a bitmap's pixels changed in place among them), and
// a node that stopped moving still comes to rest at whole pixels.
TEST(RenderCache, AFrameAtRestCollectsNothing) {
  Stage stage(64, 32, 60);
  auto data = std::make_shared<BitmapData>(8, 8, false, 0xFFFF0000);
  auto icon = std::make_shared<Bitmap>(data, true);
  auto box = rect(0, 0, 6, 6, 0x0000FF);
  box->setX(12);
  stage.addChild(icon);
  stage.addChild(box);
  Renderer renderer;
  renderer.renderFrame(stage, 1, 64, 32);
  EXPECT_TRUE(renderer.renderFrame(stage, 1, 64, 32).empty());
  EXPECT_EQ(renderer.lastStats().ops, 0u);
  data->setPixel32(2, 2, 0xFF00FF00);
  EXPECT_FALSE(renderer.renderFrame(stage, 1, 64, 32).empty());
  EXPECT_EQ(pixel(renderer.frame(), 2, 2), 0xFF00FF00u);
  box->setX(20.5);
  renderer.renderFrame(stage, 1, 64, 32);
  box->setX(30.25);
  renderer.renderFrame(stage, 1, 64, 32);
  for (int i = 0; i < 3; ++i) renderer.renderFrame(stage, 1, 64, 32);
  EXPECT_EQ(offFromFresh(renderer, stage), 0);
  EXPECT_TRUE(renderer.renderFrame(stage, 1, 64, 32).empty());
  EXPECT_EQ(renderer.lastStats().ops, 0u);
}

// Content under a mask whose content is still 1:1 composites goes down through the mask's
// raster in one pass: the same pixels as drawing the content apart and masking it.
TEST(RenderCache, MaskedCompositesDrawWhatTheMaskedGroupDraws) {
  Stage stage(64, 48, 60);
  auto text = std::make_shared<Sprite>();
  text->addChild(rect(0, 0, 40, 10, 0xC02020));
  auto line = rect(0, 14, 40, 10, 0x2020C0, 0.5);
  text->addChild(line);
  auto window = std::make_shared<Shape>();
  window->graphics().beginFill(0xFFFFFF);
  window->graphics().drawCircle(20, 12, 11.3);
  window->graphics().endFill();
  text->addChild(window);
  text->setMask(window);
  text->setX(6);
  text->setY(5);
  stage.addChild(rect(0, 0, 64, 48, 0xE0E0A0));
  stage.addChild(text);
  RenderOptions plain;
  plain.useCache = false;
  Renderer grouped(plain);
  Renderer composited;
  for (double y : {5.0, 2.0, -3.0}) {
    text->setY(y);
    composited.renderFrame(stage, 1, 64, 48);
    grouped.renderFrame(stage, 1, 64, 48);
    EXPECT_EQ(differingPixels(composited.frame(), grouped.frame(), 1), 0) << "at y " << y;
  }
}

// The budget holds even when one frame's rasters pass it: rasters the frame before used
// go too (and are made again when shown again), within the frame as well as after it.
TEST(RenderCache, TheBudgetHoldsAgainstRastersOfTheLastFrame) {
  RasterCache cache;
  Stage stage(64, 64, 60);
  std::vector<std::shared_ptr<Shape>> shapes;
  for (int i = 0; i < 12; ++i) {
    shapes.push_back(rect(0, 0, 60, 60, 0x102030u * static_cast<std::uint32_t>(i + 1)));
    stage.addChild(shapes.back());
  }
  Renderer renderer(RenderOptions{}, &cache);
  renderer.renderFrame(stage, 1, 64, 64);
  cache.setBudget(5 * 64 * 64 * 4);
  for (auto& s : shapes) s->setScaleX(0.5);
  for (int f = 0; f < 4; ++f) {
    for (auto& s : shapes) s->setScaleX(s->scaleX() + 0.125);
    renderer.renderFrame(stage, 1, 64, 64);
    EXPECT_LE(cache.stats().bytes, cache.budget()) << "frame " << f;
  }
  for (int i = 0; i < 3; ++i) renderer.renderFrame(stage, 1, 64, 64);
  EXPECT_EQ(offFromFresh(renderer, stage), 0);
}

// Turned rasters count among the bytes the budget bounds: one drawn pushes out what was
// not used lately instead of being held beside the budget.
TEST(RenderCache, TurnedRastersAreHeldWithinTheBudget) {
  RasterCache cache;
  std::vector<std::shared_ptr<Shape>> shapes;
  for (int i = 0; i < 4; ++i) {
    shapes.push_back(rect(0, 0, 30, 30, 0x203040u * static_cast<std::uint32_t>(i + 1)));
    ASSERT_TRUE(cache.get(*shapes.back(), 1, 1, ScaleSteps::Fine));
  }
  cache.endFrame();
  cache.setBudget(cache.stats().bytes);
  const Matrix turn = Matrix::rotationDegrees(30);
  RasterPtr turned = cache.turned(*shapes[0], turn, true);
  ASSERT_TRUE(turned);
  EXPECT_LE(cache.stats().bytes, cache.budget());
  EXPECT_LT(cache.stats().entries, 4u) << "the rasters not used lately make room";
  EXPECT_EQ(cache.turned(*shapes[0], turn, false), turned) << "the turned raster is kept";
}

// Still content larger than two frames is kept in tiles: only those the frame shows are
// made, and the tiles meet without a seam wherever the content stands.
TEST(RenderCache, LargeStillContentIsKeptInTheTilesShown) {
  RasterCache cache;
  Stage stage(64, 48, 60);
  auto text = std::make_shared<Shape>();
  for (int i = 0; i < 50; ++i) {
    text->graphics().beginFill(i % 2 ? 0x202020 : 0xC04040);
    text->graphics().drawRect(i % 3, i * 50.5, 120 - i % 5, 50.5);
  }
  text->graphics().endFill();
  stage.addChild(text);
  Renderer renderer(RenderOptions{}, &cache);
  RenderOptions plain;
  plain.useCache = false;
  for (double y : {0.0, -700.0, -1013.0, -2400.0}) {
    text->setY(y);
    for (int i = 0; i < 3; ++i) renderer.renderFrame(stage, 1, 64, 48);
    if (y == 0) {
      EXPECT_LE(cache.stats().bytes, std::size_t{RasterCache::kTile} * 128 * 4) << "one tile, not the whole";
    }
    Renderer direct(plain);
    direct.renderFrame(stage, 1, 64, 48);
    EXPECT_EQ(differingPixels(renderer.frame(), direct.frame(), 1), 0) << "at " << y;
  }
}

// A bitmap shown scaled is resampled once into a raster of that scale, so a moving list of
// icons costs composites, not resampling; pixels changed in place still show at once.
TEST(RenderCache, AScaledBitmapIsResampledOnceAndShowsPixelsChangedInPlace) {
  Stage stage(64, 32, 60);
  auto data = std::make_shared<BitmapData>(16, 16, false, 0xFFFF0000);
  auto icon = std::make_shared<Bitmap>(data, true);
  icon->setScaleX(0.5);
  icon->setScaleY(0.5);
  icon->setX(4);
  stage.addChild(icon);
  Renderer renderer;
  renderer.renderFrame(stage, 1, 64, 32);
  EXPECT_EQ(pixel(renderer.frame(), 7, 3), 0xFFFF0000u);
  data->fillRect({0, 0, 16, 16}, 0xFF0000FF);
  renderer.renderFrame(stage, 1, 64, 32);
  EXPECT_EQ(pixel(renderer.frame(), 7, 3), 0xFF0000FFu) << "no raster of the old pixels";
  for (double x : {6.5, 9.25, 12.0}) {
    icon->setX(x);
    renderer.renderFrame(stage, 1, 64, 32);
  }
  renderer.renderFrame(stage, 1, 64, 32);
  renderer.renderFrame(stage, 1, 64, 32);
  EXPECT_EQ(offFromFresh(renderer, stage), 0);
  EXPECT_EQ(pixel(renderer.frame(), 15, 3), 0xFF0000FFu);
  EXPECT_EQ(pixel(renderer.frame(), 11, 3), 0xFFFFFFFFu) << "the old place is cleared";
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

// Drawn ahead in a frame's spare time: the frames of a timeline that scales a drawing find
// their rasters made, at their very scale, and still equal a fresh drawing at rest.
// A turning timeline's next frames are drawn ahead at their very transform, so the frame
// composites them 1:1 instead of resampling; come to rest, it is drawn as a fresh drawing
// draws it. So is a drawing whose turned box covers most of the frame (a sunburst), its
// next two turns kept at once.
TEST(RenderCache, ATurningTimelinesNextFramesAreDrawnAheadAtTheirTurn) {
  struct Case {
    const char* what;
    double w, h;
    int frameW, frameH;
  };
  for (const Case& c :
       std::vector<Case>{{"a small drawing", 20, 8, 64, 32}, {"one over most of the frame", 215, 215, 512, 300}}) {
    auto tl = std::make_shared<Timeline>();
    tl->totalFrames = 6;
    Placement spin{"spin", 1, 6, [&] { return rect(-c.w / 2, -c.h / 2, c.w, c.h, 0x00A0FF); }, {}};
    PlacementKey from, to;
    from.frame = 1;
    from.tweenToNext = true;
    from.x = to.x = c.frameW / 2.0;
    from.y = to.y = c.frameH / 2.0;
    to.frame = 6;
    to.rotation = 150;
    spin.keys = {from, to};
    tl->placements.push_back(spin);
    Stage stage(c.frameW, c.frameH, 60);
    auto clip = std::make_shared<MovieClip>(tl);
    stage.addChild(clip);
    RasterCache cache;
    Renderer renderer({}, &cache);
    renderer.renderFrame(stage, 1, c.frameW, c.frameH);
    for (int f = 2; f <= 5; ++f) {
      renderer.prepareAhead(stage, 2, 100);
      stage.advanceFrame();
      renderer.renderFrame(stage, 1, c.frameW, c.frameH);
      EXPECT_EQ(renderer.lastStats().resampledPixels, 0u) << c.what << ", frame " << f;
    }
    stage.advanceFrame();
    for (int i = 0; i < 3; ++i) renderer.renderFrame(stage, 1, c.frameW, c.frameH);
    EXPECT_EQ(offFromFresh(renderer, stage), 0) << c.what;
  }
}

// Turned content dragged along is drawn once at its turn and put down at whole pixels,
// not resampled on every frame; come to rest it is drawn as a fresh drawing draws it.
TEST(RenderCache, TurnedContentMovingIsNotResampledEveryFrame) {
  Stage stage(64, 48, 60);
  auto item = rect(-8, -5, 16, 10, 0xC08020);
  item->setRotation(90);
  item->setScaleX(0.925);
  item->setScaleY(0.925);
  item->setX(20);
  item->setY(20);
  stage.addChild(item);
  Renderer renderer;
  for (int i = 0; i < 3; ++i) renderer.renderFrame(stage, 1, 64, 48);
  for (double x : {21.5, 24.25, 27.0, 30.75}) {
    item->setX(x);
    renderer.renderFrame(stage, 1, 64, 48);
    EXPECT_EQ(renderer.lastStats().resampledPixels, 0u) << "moving to " << x;
  }
  for (int i = 0; i < 3; ++i) renderer.renderFrame(stage, 1, 64, 48);
  EXPECT_EQ(offFromFresh(renderer, stage), 0);
}

// Content scaled at a steady or steadily growing pace outside any timeline (a bar filling
// or let go like a spring, an item popping up or shrinking away) is rasterised in spare
// time at the scale its pace leads to: each next frame composites it 1:1, draws nothing,
// and shows what a fresh drawing shows.
TEST(RenderCache, ContentScalingAtASteadyPaceIsRasterisedAheadAtItsNextScale) {
  struct Case {
    const char* what;
    double sx0, sy0, dsx, dsy, gather = 0;  // gather: the pace grows by that each frame
  };
  for (const Case& c : std::vector<Case>{{"a bar filling", 0.1, 1, 0.07, 0},
                                         {"an item popping up", 0.3, 0.3, 0.06, 0.06},
                                         {"an item shrinking away", 1.2, 1.2, -0.05, -0.05},
                                         {"a bar gathering pace", 0.05, 1, 0.01, 0, 0.02}}) {
    Stage stage(320, 120, 60);
    auto bar = rect(0, 0, 120, 20, 0x30A040);
    bar->setX(10.5);
    bar->setY(20);
    stage.addChild(bar);
    RasterCache cache;
    Renderer renderer({}, &cache);
    for (int f = 0; f < 10; ++f) {
      bar->setScaleX(c.sx0 + f * c.dsx + c.gather * f * f / 2);
      bar->setScaleY(c.sy0 + f * c.dsy);
      const auto made = cache.stats().misses;
      renderer.renderFrame(stage, 1, 320, 120);
      if (f >= 3) {
        EXPECT_EQ(cache.stats().misses, made) << c.what << ", frame " << f << " drew nothing";
        EXPECT_EQ(renderer.lastStats().resampledPixels, 0u) << c.what << ", frame " << f;
        EXPECT_EQ(offFromFresh(renderer, stage), 0) << c.what << ", frame " << f;
      }
      renderer.prepareAhead(stage, 2, 1000);
    }
  }
}

// A tween's coming frames are drawn ahead where the tween will place its node: an item
// popping up elastically (a pace no extrapolation follows) at its very scale, a panel
// fading and sliding in from above the frame as it comes in. Each frame composites 1:1,
// draws nothing anew, and shows what a fresh drawing shows.
TEST(RenderCache, ATweensNextFramesAreRasterisedAheadWhereItPlacesTheNode) {
  struct Case {
    const char* what;
    double scale, y;
    std::vector<std::pair<TweenProp, double>> props;
  };
  const std::vector<Case> cases = {
      {"an item popping up", 0.2, 40, {{TweenProp::ScaleX, 1.5}, {TweenProp::ScaleY, 1.5}}},
      {"a panel sliding in", 1, -60, {{TweenProp::Y, 60}}},
      {"a panel fading and sliding in", 1, -60, {{TweenProp::Y, 60}, {TweenProp::Alpha, 1}}},
  };
  for (const Case& c : cases) {
    Tweens::killAll();
    Clock::instance().setVirtual(true);
    Clock::instance().reset();
    Stage stage(320, 160, 60);
    auto holder = std::make_shared<Sprite>();
    holder->setX(100.5);
    stage.addChild(holder);
    auto item = std::make_shared<Sprite>();
    item->setY(c.y);
    item->setScaleX(c.scale);
    item->setScaleY(c.scale);
    const bool faded = c.props.back().first == TweenProp::Alpha;
    item->setAlpha(faded ? 0 : 1);
    item->addChild(rect(-30, -20, 60, 40, 0xE05030));
    item->addChild(rect(-10, -10, 20, 20, 0x3050E0));
    holder->addChild(item);
    TweenOptions elastic;
    elastic.ease = easing::elasticOut;
    Tweens::to(item, 0.5, c.props, elastic);
    RasterCache cache;
    Renderer renderer({}, &cache);
    const double frameMs = 1000.0 / 60;
    for (int f = 0; f < 24; ++f) {
      Clock::instance().setNow(f * frameMs);
      Tweens::update(f * frameMs);
      const auto made = cache.stats().misses;
      renderer.renderFrame(stage, 1, 320, 160);
      if (f > 0) {
        EXPECT_EQ(cache.stats().misses, made) << c.what << ", frame " << f << " drew nothing";
        // A faded group moving goes down as its picture at the nearest whole pixel: it is
        // drawn as a fresh drawing draws it once at rest.
        if (!faded) {
          EXPECT_EQ(renderer.lastStats().resampledPixels, 0u) << c.what << ", frame " << f;
          EXPECT_EQ(offFromFresh(renderer, stage), 0) << c.what << ", frame " << f;
        }
      }
      std::vector<Renderer::Planned> planned;
      for (auto& p : Tweens::placementsAt((f + 1) * frameMs)) planned.push_back({p.node, {p.transform}});
      renderer.prepareAhead(stage, 1, 1000, planned);
    }
    Clock::instance().setNow(1000);
    Tweens::update(1000);
    for (int i = 0; i < 3; ++i) renderer.renderFrame(stage, 1, 320, 160);
    EXPECT_EQ(offFromFresh(renderer, stage), 0) << c.what << " at rest";
  }
  Tweens::killAll();
}

// A drawing placed still at several scales (foam bubbles of random sizes) is rasterised
// in spare time at the fine scales between the smallest and largest seen: the next one
// placed in that range finds its raster made.
TEST(RenderCache, ADrawingShownAtManyScalesIsRasterisedBetweenThemAhead) {
  rendertest::TempDir dir;
  const auto file = dir.write("bubble.svg", R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="40">
  <circle id="bubble" cx="20" cy="20" r="18" fill="#88ccff"/></svg>)svg");
  Stage stage(200, 100, 60);
  RasterCache cache;
  Renderer renderer({}, &cache);
  auto place = [&](double scale, double x) {
    auto bubble = SvgShape::fromFile(file, "bubble");
    bubble->setScaleX(scale);
    bubble->setScaleY(scale);
    bubble->setX(x);
    stage.addChild(bubble);
    renderer.renderFrame(stage, 1, 200, 100);
  };
  place(0.5, 0);
  place(1.5, 30);
  place(0.8, 90);
  renderer.prepareAhead(stage, 2, 1000);
  const auto made = cache.stats().misses;
  for (double scale : {0.61, 0.93, 1.17, 1.38}) place(scale, 140);
  EXPECT_EQ(cache.stats().misses, made);
}

TEST(RenderCache, ATimelinesNextFramesAreRasterisedAhead) {
  auto tl = std::make_shared<Timeline>();
  tl->totalFrames = 6;
  Placement grow{"grow", 1, 6, [] { return rect(0, 0, 20, 10, 0xFF0000); }, {}};
  PlacementKey small, large;
  small.frame = 1;
  small.tweenToNext = true;
  small.scaleX = small.scaleY = 0.5;
  large.frame = 6;
  large.scaleX = large.scaleY = 2;
  grow.keys = {small, large};
  tl->placements.push_back(grow);
  Stage stage(64, 32, 60);
  auto clip = std::make_shared<MovieClip>(tl);
  stage.addChild(clip);
  RasterCache cache;
  Renderer renderer({}, &cache);
  renderer.renderFrame(stage, 1, 64, 32);
  for (int f = 2; f <= 6; ++f) {
    renderer.prepareAhead(stage, 1, 100);
    const auto made = cache.stats().misses;
    stage.advanceFrame();
    renderer.renderFrame(stage, 1, 64, 32);
    EXPECT_EQ(cache.stats().misses, made) << "frame " << f << " found its raster made ahead";
  }
  renderer.renderFrame(stage, 1, 64, 32);
  renderer.renderFrame(stage, 1, 64, 32);
  EXPECT_EQ(offFromFresh(renderer, stage), 0);
}

// A shield that only catches taps (a fully transparent fill over the stage) costs a frame
// nothing when it comes up: no raster, no composite, no region redrawn. Anything it does
// paint (a line, a faint fill) is drawn as ever.
TEST(RenderCache, ATransparentShieldIsNeitherRasterisedNorComposited) {
  struct Case {
    const char* what;
    std::function<void(Graphics&)> paint;
    bool drawn;
  };
  const std::vector<Case> cases = {
      {"a transparent fill", [](Graphics& g) { g.beginFill(0x000000, 0); }, false},
      {"a transparent fill with a line",
       [](Graphics& g) {
         g.beginFill(0x000000, 0);
         g.lineStyle(2, 0xFF0000);
       },
       true},
      {"a faint fill", [](Graphics& g) { g.beginFill(0x000080, 0.05); }, true},
  };
  for (const Case& c : cases) {
    Stage stage(64, 32, 60);
    stage.addChild(rect(4, 4, 20, 20, 0x00A0FF));
    Renderer renderer;
    renderer.renderFrame(stage, 1, 64, 32);
    auto shield = std::make_shared<Shape>();
    c.paint(shield->graphics());
    shield->graphics().drawRect(-100, -100, 300, 300);
    shield->graphics().endFill();
    stage.addChild(shield);
    const auto& damage = renderer.renderFrame(stage, 1, 64, 32);
    EXPECT_EQ(!damage.empty(), c.drawn) << c.what;
    if (!c.drawn) {
      EXPECT_EQ(renderer.lastStats().madePixels, 0u) << c.what;
    }
    EXPECT_EQ(offFromFresh(renderer, stage), 0) << c.what;
  }
}

// One colour over a rectangle too large for a raster (a fade's cover over everything),
// its edges on whole pixels or past the frame, however its parent stands, goes down as one
// pixel repeated, nothing drawn, fading or not: the same pixels as the part of it drawn
// for the frame would give, and as a fresh drawing. One with an edge between pixels in the
// frame is drawn as ever.
TEST(RenderCache, ASolidCoverOnWholePixelsIsFilledNotDrawn) {
  struct Case {
    const char* what;
    double x, y, w, h, parentY, scale;
    bool filled;
  };
  const std::vector<Case> cases = {
      {"a cover over everything", -5000, -5000, 10000, 10000, 0, 1, true},
      {"a cover under a parent half a pixel down", -5000, -5000, 10000, 10000, 0.5, 1, true},
      {"a cover at twice the size ending on a pixel", -2500, -2500, 2510, 5000, 0.25, 2, true},
      {"a cover ending between pixels", -5000, -5000, 5020.5, 10000, 0, 1, false},
  };
  for (const Case& c : cases) {
    // The same rectangle with a step more is drawn through its raster: the pixels to match.
    auto scene = [&](bool plain, std::shared_ptr<Shape>& shade) {
      auto stage = std::make_shared<Stage>(64, 32, 60);
      stage->addChild(rect(4, 4, 20, 20, 0x00A0FF));
      auto parent = std::make_shared<Sprite>();
      parent->setY(c.parentY);
      parent->setScaleX(c.scale);
      parent->setScaleY(c.scale);
      stage->addChild(parent);
      shade = std::make_shared<Shape>();
      shade->graphics().beginFill(0x203060, 0.8);
      shade->graphics().drawRect(c.x, c.y, c.w, c.h);
      shade->graphics().endFill();
      if (!plain) shade->graphics().moveTo(c.x, c.y);
      parent->addChild(shade);
      return stage;
    };
    std::shared_ptr<Shape> shade, twinShade;
    auto stage = scene(true, shade), twin = scene(false, twinShade);
    Renderer renderer, twinRenderer;
    shade->setVisible(false);
    renderer.renderFrame(*stage, 1, 64, 32);
    shade->setVisible(true);
    for (double a : {1.0, 0.7, 0.35}) {
      shade->setAlpha(a);
      twinShade->setAlpha(a);
      renderer.renderFrame(*stage, 1, 64, 32);
      if (a == 1.0) {
        EXPECT_EQ(renderer.lastStats().madePixels == 0, c.filled) << c.what;
      }
      twinRenderer.renderFrame(*twin, 1, 64, 32);
      EXPECT_EQ(differingPixels(renderer.frame(), twinRenderer.frame()), 0) << c.what << " at alpha " << a;
      EXPECT_EQ(offFromFresh(renderer, *stage), 0) << c.what << " at alpha " << a;
    }
  }
}

// Content too large for a raster of its own (a cover over everything) is kept as the
// part the frame shows: fading it composites that part again, drawing nothing anew.
TEST(RenderCache, AFadingCoverLargerThanAnyRasterIsDrawnOnce) {
  struct Cover : Shape {
    mutable int draws = 0;
    void drawContent(DrawContext& ctx) const override {
      ++draws;
      Shape::drawContent(ctx);
    }
  };
  Stage stage(64, 32, 60);
  stage.addChild(rect(0, 0, 30, 30, 0x0000FF));
  auto cover = std::make_shared<Cover>();
  cover->graphics().beginFill(0xFFFFFF);
  // Round, so it is drawn (a plain rectangle would go down as one colour).
  cover->graphics().drawCircle(0, 0, 5000);
  cover->graphics().endFill();
  stage.addChild(cover);
  Renderer renderer;
  for (double a : {0.9, 0.6, 0.3}) {
    cover->setAlpha(a);
    renderer.renderFrame(stage, 1, 64, 32);
  }
  EXPECT_EQ(cover->draws, 1);
  EXPECT_EQ(offFromFresh(renderer, stage), 0);
}

// Where an opaque picture lies over the damage, the background and what lies beneath it
// are not drawn; where it is not opaque (a hole, a see-through row, a fade), they are,
// and every frame equals a fresh drawing.
TEST(RenderCache, AnOpaquePictureHidesWhatLiesBeneathItAndNothingElse) {
  struct Case {
    const char* what;
    std::function<void(Graphics&)> draw;
    double alpha;
    bool hides;
  };
  const std::vector<Case> cases = {
      {"opaque", [](Graphics& g) { g.beginFill(0x3050C0), g.drawRect(-2, -2, 68, 52); }, 1, true},
      {"a hole two pixels wide",
       [](Graphics& g) {
         g.beginFill(0x3050C0), g.drawRect(-2, -2, 25, 52);
         g.drawRect(25, -2, 41, 52);
       },
       1, false},
      {"a see-through row",
       [](Graphics& g) {
         g.beginFill(0x3050C0), g.drawRect(-2, -2, 68, 26);
         g.beginFill(0x3050C0, 0.5), g.drawRect(-2, 24, 68, 1);
         g.beginFill(0x3050C0), g.drawRect(-2, 25, 68, 25);
       },
       1, true},
      {"faded", [](Graphics& g) { g.beginFill(0x3050C0), g.drawRect(-2, -2, 68, 52); }, 0.6, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RasterCache cache;
    Stage stage(64, 48, 60);
    stage.addChild(rect(0, 0, 64, 48, 0xFF0000));
    auto moving = rect(0, 0, 8, 8, 0x00FF00);
    moving->setX(20);
    moving->setY(20);
    stage.addChild(moving);
    stage.addChild(rect(40, 26, 4, 2, 0xFFFF00));  // within rows the see-through one leaves covered
    auto cover = std::make_shared<Shape>();
    c.draw(cover->graphics());
    cover->graphics().endFill();
    cover->setAlpha(c.alpha);
    stage.addChild(cover);
    Renderer renderer(RenderOptions{}, &cache);
    std::uint64_t hidden = 0;
    for (double x : {20.0, 20.0, 23.0, 26.0, 38.0}) {
      moving->setX(x);
      renderer.renderFrame(stage, 1, 64, 48);
      hidden += renderer.lastStats().hiddenOps;
      cairo_surface_t* fresh = renderToImage(stage, 1);
      EXPECT_EQ(differingPixels(renderer.frame(), fresh, 2), 0) << "with the square at " << x;
      cairo_surface_destroy(fresh);
    }
    EXPECT_EQ(hidden > 0, c.hides);
  }
}

// Content much wider than the frame goes down from rasters of the parts shown, copied
// from the whole one: at rest the part shown, moving the columns shown. Every frame has
// the whole raster's pixels, plain, mirrored, scaled or at a fraction of a pixel.
TEST(RenderCache, ContentWiderThanTheFrameGoesDownFromRastersOfThePartsShown) {
  struct Case {
    double x, scaleX;
  };
  for (const Case c : {Case{-100, 1}, Case{-100.4, 1}, Case{560, -1}, Case{-250, 1.5}}) {
    SCOPED_TRACE(testing::Message() << "at " << c.x << " scaled " << c.scaleX);
    RasterCache cache;
    Stage stage(320, 220, 60);
    auto wide = std::make_shared<Shape>();
    for (int i = 0; i < 24; ++i) {
      wide->graphics().beginFill(i % 2 ? 0x20A040 : 0xC04040);
      wide->graphics().drawRect(i * 25.3, (i % 5) * 3.5, 25.3, 200 - i % 7);
    }
    wide->graphics().endFill();
    wide->setScaleX(c.scaleX);
    stage.addChild(wide);
    Renderer renderer(RenderOptions{}, &cache);
    for (double x : {c.x, c.x + 7, c.x + 14.5, c.x + 14.5, c.x + 14.5}) {
      wide->setX(x);
      renderer.renderFrame(stage, 1, 320, 220);
      EXPECT_EQ(offFromFresh(renderer, stage), 0) << "at " << x;
    }
    const std::uint64_t made = cache.stats().madePixels;
    renderer.renderFrame(stage, 1, 320, 220);
    wide->setAlpha(0.5);
    renderer.renderFrame(stage, 1, 320, 220);
    EXPECT_EQ(cache.stats().madePixels, made) << "at rest, faded or not, nothing is made again";
  }
}
