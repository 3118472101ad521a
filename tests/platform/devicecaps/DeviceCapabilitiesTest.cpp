// The screen's size and the tablet rule, the same whichever implementation reports it.
#include <gtest/gtest.h>

#include "platform/device/Device.h"
#include "platform/devicecaps/DeviceCapabilities.h"
#include "platform/devicecaps/impl/DisplayCapabilities.h"

namespace {

// Each diagonal goes through FixedCapabilities, which is handed it directly, and
// DisplayCapabilities, which takes it from Device's process-wide overrides; both must put the
// limit at 7.0 inclusive, and the overrides are cleared at the end.
TEST(DeviceCapabilities, ATabletHasADiagonalOfSevenInchesOrMore) {
  for (auto [inches, tablet] : {std::pair{4.7, false}, {6.99, false}, {7.0, true}, {10.1, true}}) {
    platform::FixedCapabilities fixed(inches);
    EXPECT_EQ(fixed.isTablet(), tablet) << inches;
    platform::Device::overrides().screenInches = inches;
    platform::DisplayCapabilities display;
    EXPECT_EQ(display.screenInches(), inches);
    EXPECT_EQ(display.isTablet(), tablet) << inches;
  }
  platform::Device::overrides() = {};
}

}  // namespace
