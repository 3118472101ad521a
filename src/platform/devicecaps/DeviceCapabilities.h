#pragma once
#include "platform/layer/PlatformLayer.h"
#include "runtime/display/Stage.h"

namespace platform {

// The device-capabilities facility: the screen's diagonal in inches and whether the
// device is a tablet (a diagonal of 7 inches or more, whichever implementation runs).
// Implementations: DisplayCapabilities (the display the window is on) and
// FixedCapabilities (a screen given in advance, for headless runs).
class DeviceCapabilities : public PlatformLayer<DeviceCapabilities> {
 public:
  static constexpr const char* kLayerName = "device capabilities";
  static constexpr double kTabletInches = 7;

  virtual void init(runtime::Stage& stage) = 0;
  virtual double screenInches() const = 0;
  bool isTablet() const { return screenInches() >= kTabletInches; }
};

}  // namespace platform
