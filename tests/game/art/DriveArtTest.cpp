// The art of the hand-part and drive-through screens as their steps find it: the real
// library from the source tree.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "game/GameEntry.h"
#include "game/data/GameData.h"
#include "runtime/clips/ClipLibrary.h"
#include "runtime/display/MovieClip.h"
#include "runtime/render/Renderer.h"

namespace game {
namespace {

using runtime::ClipPtr;
using runtime::MovieClip;
using runtime::Rect;

class DriveArt : public ::testing::Test {
 protected:
  // Loads the library once for the suite. The tests share it through the static lib and create
  // their own clips from it. The classes are registered before any clip is created.
  static void SetUpTestSuite() {
    registerGameClasses();
    lib = new runtime::ClipLibrary;
    lib->load(CARWASH_TEST_DATA "/../../assets/art/library.json");
  }
  static void TearDownTestSuite() {
    delete lib;
    lib = nullptr;
  }
  // Uses EXPECT because ASSERT cannot stand in a function that returns a value. A missing symbol
  // therefore comes back as a null pointer, and the caller has to ASSERT on it before use.
  static ClipPtr mainOn(int frame) {
    auto main = lib->createClip("MainClip");
    EXPECT_TRUE(main);
    if (main) main->gotoAndStop(frame);
    return main;
  }
  static inline runtime::ClipLibrary* lib = nullptr;
};

// Pixels of an area's picture in the colours of the mud splats: their fill or their outline.
int mudPixels(const MovieClip& inner) {
  const Rect b = inner.getBounds(&inner);
  // The two extra pixels leave a margin of one on each side: the translation by 1 - b.x below
  // moves a left edge at -50 to pixel 1.
  const int w = static_cast<int>(b.width) + 2, h = static_cast<int>(b.height) + 2;
  cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cairo_t* cr = cairo_create(image);
  // The white ground makes the whole picture opaque. ARGB32 holds colours multiplied by their
  // alpha, so a half-transparent pixel would not match the plain mud colours.
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  runtime::RenderOptions options;
  options.useCache = false;
  runtime::Renderer renderer(options);
  renderer.draw(cr, inner, runtime::Matrix::translation(1 - b.x, 1 - b.y));
  cairo_destroy(cr);
  // Cairo needs the flush before its pixels are read directly, so that pending drawing has reached
  // them.
  cairo_surface_flush(image);
  int mud = 0;
  for (int y = 0; y < h; ++y) {
    const unsigned char* row = cairo_image_surface_get_data(image) + y * cairo_image_surface_get_stride(image);
    for (int x = 0; x < w; ++x) {
      std::uint32_t p;
      std::memcpy(&p, row + 4 * x, 4);
      const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, bl = p & 0xFF;
      auto near = [&](int cr_, int cg, int cb) {
        // The differences of the three channels are summed. A pixel of 8F 5C 3C is 4 + 2 + 0 = 6
        // away from the first colour and counts; an edge blended well into white does not.
        return std::abs(r - cr_) + std::abs(g - cg) + std::abs(bl - cb) <= 12;
      };
      if (near(0x8B, 0x5A, 0x3C) || near(0x5A, 0x3A, 0x22)) ++mud;
    }
  }
  cairo_surface_destroy(image);
  return mud;
}

// Rubbing fades the clean look in over the dirty one: hidden, the part is muddy; fully
// shown, no mud is left anywhere on the picture, on any car.
TEST_F(DriveArt, CleanLookCoversAllTheMudOfItsArea) {
  const char* targets[] = {"mc", "mc1", "mc2"};
  auto detail = lib->createClip("CarDetail");
  ASSERT_TRUE(detail);
  for (int n = 1; n <= 6; ++n) {
    detail->gotoAndStop(n);
    auto inner = detail->child<MovieClip>("innerMC");
    ASSERT_TRUE(inner);
    for (int k = 1; k <= 3; ++k) {
      SCOPED_TRACE("car " + std::to_string(n) + " area " + std::to_string(k));
      inner->gotoAndStop(k);
      auto target = inner->getChildByName(targets[k - 1]);
      auto hands = inner->getChildByName("hands");
      ASSERT_TRUE(target && hands);
      hands->setVisible(false);
      target->setAlpha(0);
      // Without this lower bound the check after the fade could pass on a picture that never had
      // mud. The 20 pixels allowed there leave room for stray blends.
      EXPECT_GT(mudPixels(*inner), 3000);
      target->setAlpha(1);
      EXPECT_LT(mudPixels(*inner), 20);
      hands->setVisible(true);
    }
  }
}

TEST_F(DriveArt, DetailViewStandsOnTheHandStepFrameUnderTheBar) {
  auto main = mainOn(8);
  ASSERT_TRUE(main);
  auto header = main->child<MovieClip>("petHeader");
  ASSERT_TRUE(header);
  EXPECT_EQ(header->totalFrames(), game::GameData::get().carCount());
  const Rect b = header->getBounds(main.get());
  EXPECT_GE(b.top(), 185) << "below the progress bar";
  EXPECT_LE(b.bottom(), 660);
  auto next = main->getChildByName("btnNext");
  ASSERT_TRUE(next);
  if (auto c = std::dynamic_pointer_cast<MovieClip>(next)) c->gotoAndStop(c->totalFrames());
  EXPECT_FALSE(b.intersects(next->getBounds(main.get()))) << "Next shows beside the picture";
}

// The drive frame: the road under the car, the run's intro, indicator and controls.
TEST_F(DriveArt, DriveFrameHasTheRoadAndItsPieces) {
  auto main = mainOn(9);
  ASSERT_TRUE(main);
  auto road = main->child<MovieClip>("road");
  ASSERT_TRUE(road);
  const auto& drive = game::GameData::get().drive;
  EXPECT_DOUBLE_EQ(road->x(), drive.roadStart);
  ASSERT_TRUE(road->getChildByName("endMC"));
  for (int n = 1; n <= drive.obstacles; ++n) EXPECT_TRUE(road->getChildByName("a" + std::to_string(n))) << n;
  EXPECT_FALSE(road->getChildByName("a" + std::to_string(drive.obstacles + 1))) << "the data's obstacles, no more";
  // The road fills the stage's width where the run starts and where it stops scrolling.
  for (double x : {drive.roadStart, drive.roadEnd}) {
    road->setX(x);
    const Rect b = road->getBounds(main.get());
    EXPECT_LE(b.left(), 0) << x;
    EXPECT_GE(b.right(), 1024) << x;
  }
  auto intro = main->child<MovieClip>("showMC");
  ASSERT_TRUE(intro);
  EXPECT_GE(intro->totalFrames(), 24) << "a second or more of countdown";
  intro->gotoAndPlay(1);
  for (int i = 0; i < intro->totalFrames() + 5; ++i) {
    intro->advanceTimeline();
    intro->runPendingFrameActions();
  }
  EXPECT_EQ(intro->currentFrame(), intro->totalFrames()) << "waits on its last frame";
  EXPECT_FALSE(intro->isPlaying());
  auto progress = main->child<MovieClip>("runProgress");
  ASSERT_TRUE(progress);
  EXPECT_GE(progress->totalFrames(), 100);
  EXPECT_FALSE(progress->isPlaying());
  for (const char* name : {"up_ctrl", "down_ctrl"}) {
    auto control = main->getChildByName(name);
    ASSERT_TRUE(control) << name;
    EXPECT_DOUBLE_EQ(control->alpha(), 0.8) << name << " at rest";
    const Rect b = control->getBounds(main.get());
    EXPECT_GE(b.width, 120) << name;
    EXPECT_GE(b.height, 120) << name;
    EXPECT_GE(b.left(), 20) << name;
    EXPECT_LE(b.right(), 1004) << name;
  }
  const Rect up = main->getChildByName("up_ctrl")->getBounds(main.get());
  const Rect down = main->getChildByName("down_ctrl")->getBounds(main.get());
  EXPECT_LT(up.bottom() + 16, down.top()) << "up above down, apart";
}

// The lowest row of the road tile's curb: its first block, red, down the middle of it.
double curbBottom(const runtime::DisplayObject& tile) {
  constexpr int kHeight = 700, kBlockMiddle = 32;
  cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, kHeight);
  cairo_t* cr = cairo_create(image);
  runtime::RenderOptions options;
  options.useCache = false;
  runtime::Renderer(options).draw(cr, tile, runtime::Matrix::translation(-kBlockMiddle, 0));
  cairo_destroy(cr);
  cairo_surface_flush(image);
  int bottom = -1;
  for (int y = 0; y < kHeight; ++y) {
    std::uint32_t p;
    std::memcpy(&p, cairo_image_surface_get_data(image) + y * cairo_image_surface_get_stride(image), 4);
    const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
    if (std::abs(r - 0xEF) + std::abs(g - 0x47) + std::abs(b - 0x6F) <= 12) bottom = y;  // Cherry Red
  }
  cairo_surface_destroy(image);
  return bottom + 1;
}

// The far lane is asphalt: every car there and every obstacle of that lane stands well
// below the curb, in front of it, not on it.
TEST_F(DriveArt, TheFarLaneStandsClearOfTheCurb) {
  constexpr double kClear = 40;
  auto tile = lib->create("DriveRoadTile");
  ASSERT_TRUE(tile);
  const double curb = curbBottom(*tile);
  ASSERT_GT(curb, 200);
  auto main = mainOn(9);
  ASSERT_TRUE(main);
  const auto& data = game::GameData::get();
  auto car = main->child<MovieClip>("pet");
  auto road = main->child<MovieClip>("road");
  ASSERT_TRUE(car && road);
  for (int n = 1; n <= data.carCount(); ++n) {
    car->gotoAndStop(n);
    car->setY(-data.drive.lane);
    EXPECT_GE(car->getBounds(main.get()).bottom(), curb + kClear) << "car " << n;
  }
  int farObstacles = 0;
  for (int n = 1; n <= data.drive.obstacles; ++n) {
    auto obstacle = road->getChildByName("a" + std::to_string(n));
    ASSERT_TRUE(obstacle);
    const Rect b = obstacle->getBounds(main.get());
    if (b.bottom() > 460) continue;  // the middle and near lanes
    ++farObstacles;
    EXPECT_GE(b.bottom(), curb + kClear) << "a" << n;
  }
  EXPECT_GT(farObstacles, 0);
}

// Every car, at both ends of its steering range, keeps its wheels on the road's lanes.
TEST_F(DriveArt, CarStaysOnTheRoadAcrossItsSteeringRange) {
  auto main = mainOn(9);
  ASSERT_TRUE(main);
  auto car = main->child<MovieClip>("pet");
  ASSERT_TRUE(car);
  const auto& data = game::GameData::get();
  EXPECT_EQ(car->totalFrames(), data.carCount());
  for (int n = 1; n <= data.carCount(); ++n) {
    car->gotoAndStop(n);
    for (double y : {-data.drive.lane, data.drive.lane}) {
      car->setY(y);
      const Rect b = car->getBounds(main.get());
      SCOPED_TRACE("car " + std::to_string(n) + " at " + std::to_string(y));
      EXPECT_GT(b.bottom(), 390) << "wheels below the curb";
      EXPECT_LE(b.bottom(), 680) << "on the stage";
      EXPECT_NEAR(b.x + b.width / 2, car->x(), 15) << "centred on its origin";
      EXPECT_LT(b.height, data.drive.lane) << "narrower than a lane, so a car beside an obstacle passes it";
    }
  }
}

}  // namespace
}  // namespace game
