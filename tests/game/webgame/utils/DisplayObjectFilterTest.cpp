#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>

#include "game/webgame/utils/DisplayObjectFilter.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/Shape.h"
#include "runtime/filters/ColorMatrixFilter.h"

namespace game {
namespace {

TEST(GreyLookTest, TurnsRedIntoEqualChannelsAndReplacesOtherFilters) {
  auto node = std::make_shared<runtime::Shape>();
  node->setFilters({std::make_shared<runtime::ColorMatrixFilter>(), std::make_shared<runtime::ColorMatrixFilter>()});
  DisplayObjectFilter::gray(node);
  ASSERT_EQ(node->filters().size(), 1u);
  runtime::BitmapData image(2, 1, true, 0xFFFF0000);
  image.setPixel32(1, 0, 0xFFFFFFFF);
  node->filters()[0]->apply(image.surface());
  std::uint32_t red = image.getPixel32(0, 0);
  // Pure red contributes only its weight: 0.3086 * 255 = 78.7, so all three channels should come
  // out near 79.
  int expected = static_cast<int>(std::lround(0.3086 * 255));
  for (int shift : {16, 8, 0}) EXPECT_NEAR(static_cast<int>((red >> shift) & 0xFF), expected, 1);
  EXPECT_EQ(red >> 24, 0xFFu);
  // White stays white only if the three weights add up to 1.
  EXPECT_EQ(image.getPixel32(1, 0), 0xFFFFFFFFu);
  node->setFilters({});
  EXPECT_TRUE(node->filters().empty());
}

// A car greyed again (the car choice greys the locked cars on every arrow tap) keeps its
// grey filter and its revision, so its filtered picture is not made anew; taking filters
// off a car that has none changes nothing either.
TEST(GreyLookTest, GreyingAgainChangesNothing) {
  auto car = std::make_shared<runtime::Shape>();
  DisplayObjectFilter::gray(car);
  const auto filter = car->filters().at(0);
  const auto revision = car->revision();
  DisplayObjectFilter::gray(car);
  EXPECT_EQ(car->filters().at(0), filter);
  EXPECT_EQ(car->revision(), revision);
  auto free = std::make_shared<runtime::Shape>();
  const auto freeRevision = free->revision();
  free->setFilters({});
  EXPECT_EQ(free->revision(), freeRevision);
}

}  // namespace
}  // namespace game
