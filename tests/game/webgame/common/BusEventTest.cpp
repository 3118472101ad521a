/*
 * Checks how bus data of different kinds is read as an int.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "game/webgame/common/BusEvent.h"

namespace game {
namespace {

TEST(BusDataTest, ReadsTheWholePartTowardZeroWithinTheRangeOfInt) {
  struct Case {
    BusData data;
    int expected;
  };
  const int most = std::numeric_limits<int>::max(), least = std::numeric_limits<int>::min();
  // Fractions are cut toward zero, text counts by its leading number ("3.5x" gives 3), values out
  // of range stop at the nearest limit, and NaN, "inf" or plain words give 0.
  const std::vector<Case> cases = {
      {BusData(), 0},           {BusData(2.9), 2},          {BusData(-2.9), -2},   {BusData("7"), 7},
      {BusData("3.5x"), 3},     {BusData("step"), 0},       {BusData(1e20), most}, {BusData(-1e20), least},
      {BusData("1e300"), most}, {BusData(std::nan("")), 0}, {BusData("inf"), 0},
  };
  for (const auto& c : cases) EXPECT_EQ(c.data.toInt(), c.expected) << c.data.toText();
}

}  // namespace
}  // namespace game
