/*
 * Follows a pulsing glow on a display object by running the clock to chosen times and reading the
 * blur: the first rise, the endless swing, a second pulse taking over, the fade on removal, and a
 * node that goes away in the middle. The expected numbers rest on a quadratic ease-out, where a
 * share t of a leg's time covers 1 - (1 - t)^2 of its way.
 */
#include <gtest/gtest.h>

#include "game/webgame/GlowTestStage.h"
#include "game/webgame/utils/DisplayObjectFilter.h"
#include "runtime/display/Shape.h"
#include "runtime/display/Stage.h"
#include "runtime/filters/ColorMatrixFilter.h"
#include "runtime/filters/GlowFilter.h"
#include "runtime/time/Clock.h"
#include "runtime/tween/Tween.h"

namespace game {
namespace {

using GradualGlowTest = glowtest::GlowTestStage;

TEST_F(GradualGlowTest, PulsesBetweenTheBlursWithoutEnd) {
  node->setFilters({std::make_shared<runtime::ColorMatrixFilter>()});
  DisplayObjectFilter::gradualGlow(node, 2, 10, 0x00FF00, 0.5, 3, true);
  ASSERT_EQ(node->filters().size(), 2u);  // added beside the filters it had
  auto g = glow();
  ASSERT_TRUE(g);
  EXPECT_EQ(g->color(), 0x00FF00u);
  EXPECT_EQ(g->alpha(), 0.5);
  EXPECT_EQ(g->strength(), 3);
  EXPECT_TRUE(g->inner());
  EXPECT_EQ(g->blurX(), 0);

  // Quadratic ease-out: half the time covers three quarters of the way.
  const std::pair<double, double> times[] = {
      {50, 7.5},   {100, 10},              // 0.1 s up to blur high
      {600, 4},    {1100, 2},              // 1 s down to blur low
      {1600, 8},   {2100, 10}, {3100, 2},  // and on
      {10100, 10}, {11100, 2},
  };
  // At 600 ms the fall from 10 to 2 is half over: 10 - 8 * 0.75 = 4.
  for (auto [ms, expected] : times) {
    const auto before = node->revision();
    until(ms);
    EXPECT_NEAR(blur(), expected, 1e-9) << "at " << ms << " ms";
    EXPECT_GT(node->revision(), before) << "the renderer must see the change at " << ms << " ms";
  }
  EXPECT_EQ(node->filters().size(), 2u);
}

TEST_F(GradualGlowTest, ANewPulseTakesOverTheGlowAndItsTweens) {
  DisplayObjectFilter::gradualGlow(node, 2, 10, 0xFF0000);
  until(600);
  ASSERT_NEAR(blur(), 4, 1e-9);
  // The new pulse rises from the blur it finds, 4, and not from 0.
  DisplayObjectFilter::gradualGlow(node, 20, 30, 0x0000FF);
  EXPECT_EQ(node->filters().size(), 1u);
  EXPECT_EQ(glow()->color(), 0x0000FFu);
  until(650);
  EXPECT_NEAR(blur(), 4 + 26 * 0.75, 1e-9);
  until(700);
  EXPECT_NEAR(blur(), 30, 1e-9);
  until(1100);  // the old pulse would have turned here; it no longer runs
  // 400 ms into the fall from 30 to 20, 0.36 of the way is left: 23.6.
  EXPECT_NEAR(blur(), 30 + (20 - 30) * (1 - 0.6 * 0.6), 1e-9);
  until(1700);
  EXPECT_NEAR(blur(), 20, 1e-9);
}

TEST_F(GradualGlowTest, RemovalStopsEveryTweenAndFadesTheGlowOut) {
  node->setFilters({std::make_shared<runtime::ColorMatrixFilter>()});
  DisplayObjectFilter::gradualGlow(node, 2, 10, 0xFF0000, 0.8);
  // This tween has nothing to do with the glow, yet the removal stops it too, so x stays where it
  // was at 600 ms.
  runtime::Tweens::to(node, 5, {{runtime::TweenProp::X, 500}});
  until(600);
  const double x = node->x();
  DisplayObjectFilter::removeGradualGlow(node);
  until(650);
  // The fade takes 0.1 s; halfway, a quarter is left of both blur and opacity.
  EXPECT_NEAR(blur(), 4 * 0.25, 1e-9);
  EXPECT_NEAR(glow()->alpha(), 0.8 * 0.25, 1e-9);
  until(700);
  EXPECT_FALSE(glow());
  ASSERT_EQ(node->filters().size(), 1u);  // other filters stay
  until(3000);
  EXPECT_FALSE(glow());
  EXPECT_EQ(node->x(), x);
  EXPECT_EQ(runtime::Tweens::activeCount(), 0u);

  // Nothing to remove: only the tweens stop.
  runtime::Tweens::to(node, 1, {{runtime::TweenProp::Y, 100}});
  DisplayObjectFilter::removeGradualGlow(node);
  EXPECT_EQ(runtime::Tweens::activeCount(), 0u);
  EXPECT_EQ(node->filters().size(), 1u);
}

TEST_F(GradualGlowTest, APulseEndsQuietlyWithItsNode) {
  DisplayObjectFilter::gradualGlow(node, 2, 10, 0xFF0000);
  until(300);
  // The test lets go of the node in mid-pulse; the endless swing must not leave a tween running.
  node->removeFromParent();
  node.reset();
  until(2500);
  EXPECT_EQ(runtime::Tweens::activeCount(), 0u);
  // Both calls accept a null node.
  DisplayObjectFilter::gradualGlow(nullptr, 1, 2, 0);
  DisplayObjectFilter::removeGradualGlow(nullptr);
}

}  // namespace
}  // namespace game
