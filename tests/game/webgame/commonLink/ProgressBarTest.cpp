/*
 * Steps a progress bar by hand, one update() at a time, and checks that its fill moves towards the
 * value like a damped spring.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/webgame/commonLink/ProgressBar.h"
#include "runtime/display/Shape.h"

namespace game {
namespace {

// A progress bar whose fill is a plain child "mcMask".
std::shared_ptr<ProgressBar> makeBar() {
  auto timeline = std::make_shared<runtime::Timeline>();
  runtime::Placement fill;
  fill.name = "mcMask";
  fill.make = [] { return std::make_shared<runtime::Shape>(); };
  fill.keys.push_back({});
  timeline->placements.push_back(fill);
  auto bar = std::make_shared<ProgressBar>();
  bar->setTimeline(timeline);
  return bar;
}

TEST(ProgressBarTest, FillSpringsPastTheTargetAndSettles) {
  auto bar = makeBar();
  bar->setTotal(30);
  bar->setValue(30);
  // Done depends on the value, not on the fill, which has yet to move.
  EXPECT_TRUE(bar->hasDone());
  // Each step is 0.8 of the one before plus half the distance left to 100: from 0 it goes 50, then
  // 40 + 25 = 65 to 115, then 52 - 7.5 = 44.5 to 159.5.
  std::vector<double> expected = {50, 115, 159.5, 165.35};
  for (double e : expected) {
    bar->update();
    EXPECT_NEAR(bar->fillPercent(), e, 1e-9);
  }
  for (int i = 0; i < 60; ++i) bar->update();
  EXPECT_NEAR(bar->fillPercent(), 100, 1.0);
}

TEST(ProgressBarTest, NoTotalRestsAtTheFloorWithoutDividingByZero) {
  auto bar = makeBar();
  for (int i = 0; i < 50; ++i) bar->update();
  EXPECT_NEAR(bar->fillPercent(), 0.1, 0.01);
}

}  // namespace
}  // namespace game
