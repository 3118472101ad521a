#pragma once
#include "platform/devicecaps/DeviceCapabilities.h"

namespace platform {

// The display SDL reports (its pixels and dots per inch), as Device reads it.
class DisplayCapabilities final : public DeviceCapabilities {
 public:
  void init(runtime::Stage&) override {}
  double screenInches() const override;
};

// A screen of a given diagonal.
class FixedCapabilities final : public DeviceCapabilities {
 public:
  explicit FixedCapabilities(double inches) : m_inches(inches) {}
  void init(runtime::Stage&) override {}
  double screenInches() const override { return m_inches; }

 private:
  double m_inches;
};

}  // namespace platform
