/*
 * Checks hitTestPoint, hitTestObject and the bounds they rest on. The last argument of
 * hitTestPoint chooses between the drawn area and the bounding box, and most cases use points
 * where the two disagree, such as a hole, an empty corner or a clear pixel. The helpers ring and
 * ell draw shapes with such gaps, and the tests then place, scale, hide or mask them.
 */
#include <gtest/gtest.h>

#include "runtime/display/Bitmap.h"
#include "runtime/display/Shape.h"
#include "runtime/display/Stage.h"

using namespace runtime;

namespace {

// A ring: two circles in one fill leave the middle empty (even-odd filling).
std::shared_ptr<Shape> ring() {
  auto s = std::make_shared<Shape>();
  s->graphics().beginFill(0x00FF00);
  s->graphics().drawCircle(50, 50, 50);
  s->graphics().drawCircle(50, 50, 30);
  s->graphics().endFill();
  return s;
}

// An L: the top-right quarter of its bounding box is empty.
std::shared_ptr<Shape> ell() {
  auto s = std::make_shared<Shape>();
  auto& g = s->graphics();
  g.beginFill(0x0000FF);
  g.moveTo(0, 0);
  g.lineTo(20, 0);
  g.lineTo(20, 80);
  g.lineTo(100, 80);
  g.lineTo(100, 100);
  g.lineTo(0, 100);
  g.endFill();
  return s;
}

// A point in the ring's own coordinates, with the expected answers of the shape test and of the
// box test.
struct HitCase {
  double x, y;
  bool shape, box;
};

class RingHits : public ::testing::TestWithParam<HitCase> {};

TEST_P(RingHits, ShapeTestFollowsTheDrawnAreaBoxTestTheBounds) {
  auto stage = std::make_shared<Stage>();
  auto r = ring();
  // Moving the ring off the origin makes the test cover the step from stage to local coordinates.
  // A point 40 from the centre, such as (10, 50), lies between the radii 30 and 50 and hits; (3,
  // 3) is about 66 away and misses, yet is inside the box.
  r->setX(200);
  r->setY(100);
  stage->addChild(r);
  auto c = GetParam();
  EXPECT_EQ(r->hitTestPoint(200 + c.x, 100 + c.y, true), c.shape);
  EXPECT_EQ(r->hitTestPoint(200 + c.x, 100 + c.y, false), c.box);
}

INSTANTIATE_TEST_SUITE_P(Points, RingHits,
                         ::testing::Values(HitCase{50, 50, false, true},  // the hole
                                           HitCase{10, 50, true, true},   // on the band
                                           HitCase{3, 3, false, true},    // box corner outside the circle
                                           HitCase{95, 50, true, true}, HitCase{120, 50, false, false}));

TEST(HitTest, LShapeRejectsTheEmptyCornerOfItsBox) {
  auto l = ell();
  EXPECT_TRUE(l->hitTestPoint(10, 50, true));
  EXPECT_TRUE(l->hitTestPoint(90, 90, true));
  // At (70, 30) the point is right of the upright, which ends at x = 20, and above the foot, which
  // starts at y = 80.
  EXPECT_FALSE(l->hitTestPoint(70, 30, true));
  EXPECT_TRUE(l->hitTestPoint(70, 30, false));
}

TEST(HitTest, ChildrenCountAndTransformsApply) {
  auto stage = std::make_shared<Stage>();
  auto holder = std::make_shared<Sprite>();
  holder->setX(300);
  holder->setScaleX(2);
  stage->addChild(holder);
  auto l = ell();
  holder->addChild(l);
  // A local x of 90 is doubled by the holder's scale and then shifted by 300, which gives 480 on
  // the stage.
  EXPECT_TRUE(holder->hitTestPoint(300 + 2 * 90, 90, true));
  EXPECT_FALSE(holder->hitTestPoint(300 + 2 * 70, 30, true));
  // Invisible content still answers the shape test, as the wash steps' hidden boxes need.
  l->setVisible(false);
  EXPECT_TRUE(holder->hitTestPoint(300 + 2 * 10, 50, true));
}

TEST(HitTest, StrokesHitAlongTheLineOnly) {
  auto s = std::make_shared<Shape>();
  s->graphics().lineStyle(10, 0);
  s->graphics().moveTo(0, 0);
  s->graphics().lineTo(100, 100);
  // The line reaches 5 to each side. This point is about 1.4 from it, while (80, 20) is about 42
  // away although the bounding box contains it.
  EXPECT_TRUE(s->hitTestPoint(50, 52, true));
  EXPECT_FALSE(s->hitTestPoint(80, 20, true));
  Rect b = s->getBounds(nullptr);
  EXPECT_LE(b.x, -4.9);  // half the line width beyond the ends
  EXPECT_GE(b.right(), 104.9);
}

TEST(HitTest, MaskCutsTheShapeTest) {
  auto stage = std::make_shared<Stage>();
  auto holder = std::make_shared<Sprite>();
  stage->addChild(holder);
  auto l = ell();
  holder->addChild(l);
  auto m = std::make_shared<Shape>();
  m->graphics().beginFill(0);
  m->graphics().drawRect(0, 0, 50, 100);
  holder->addChild(m);
  l->setMask(m);
  // Both points lie on the foot of the L; the mask ends at x = 50 and so keeps only the first.
  EXPECT_TRUE(holder->hitTestPoint(10, 90, true));
  EXPECT_FALSE(holder->hitTestPoint(90, 90, true));  // drawn, but outside the mask
}

TEST(HitTest, BitmapHitsWhereAlphaIsAboveZero) {
  auto data = std::make_shared<BitmapData>(4, 4, true, 0x00000000);
  data->setPixel32(1, 2, 0x80FF0000);
  EXPECT_EQ(data->getPixel32(1, 2) >> 24, 0x80u);
  auto bmp = std::make_shared<Bitmap>(data);
  // With the bitmap at x = 10, the one visible pixel covers x 11 to 12 and y 2 to 3. The point at
  // 10.5 falls on a pixel with alpha 0, which only the box test accepts.
  bmp->setX(10);
  EXPECT_TRUE(bmp->hitTestPoint(11.5, 2.5, true));
  EXPECT_FALSE(bmp->hitTestPoint(10.5, 2.5, true));
  EXPECT_TRUE(bmp->hitTestPoint(10.5, 2.5, false));
  EXPECT_DOUBLE_EQ(bmp->width(), 4);
}

TEST(HitTest, ObjectTestUsesStageBounds) {
  auto a = std::make_shared<Shape>();
  a->graphics().beginFill(0);
  a->graphics().drawRect(0, 0, 10, 10);
  auto b = std::make_shared<Shape>();
  b->graphics().beginFill(0);
  b->graphics().drawRect(0, 0, 10, 10);
  b->setX(9);
  EXPECT_TRUE(a->hitTestObject(*b));
  b->setX(10);  // touching edges do not overlap
  EXPECT_FALSE(a->hitTestObject(*b));
}

TEST(Graphics, BoundsCoverCurvesRoundRectsAndEllipses) {
  Graphics g;
  EXPECT_TRUE(g.bounds().isEmpty());
  g.beginFill(0);
  g.drawRoundRect(10, 10, 40, 20, 8, 8);
  g.drawEllipse(100, 0, 20, 10);
  g.moveTo(0, 50);
  // At its middle the curve is at 0.25 * 50 + 0.5 * 150 + 0.25 * 50 = 100, so the bounds must
  // follow the curve and not its control point at 150. The right edge of 120 comes from the
  // ellipse, whose box starts at x = 100 and is 20 wide.
  g.curveTo(50, 150, 100, 50);  // peaks at y = 100
  Rect b = g.bounds();
  EXPECT_NEAR(b.x, 0, 1e-6);
  EXPECT_NEAR(b.y, 0, 1e-6);
  EXPECT_NEAR(b.right(), 120, 1e-6);
  EXPECT_NEAR(b.bottom(), 100, 0.5);
  EXPECT_TRUE(g.hitTest({12, 20}));
  EXPECT_FALSE(g.hitTest({10.5, 10.5}));  // the rounded corner is cut
  auto rev = g.revision();
  g.clear();
  EXPECT_GT(g.revision(), rev);
  EXPECT_FALSE(g.hitTest({12, 20}));
}

}  // namespace
