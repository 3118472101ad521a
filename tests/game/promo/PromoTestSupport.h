#pragma once
// What the promotion tests share: a fresh data folder (local stores and files), a fresh
// client, labels and clock, a stage with a frame loop, and captured trace lines.
#include <gtest/gtest.h>

#include "game/promo/Quorvel.h"
#include "game/promo/localization/LocQUORVEL.h"
#include "platform/device/Device.h"
#include "platform/files/Paths.h"
#include "platform/store/LocalStore.h"
#include "platform/support/TempFolder.h"
#include "runtime/core/Runtime.h"
#include "runtime/display/Stage.h"
#include "runtime/time/Clock.h"

namespace game::promotest {

class PromoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::setDataDir(data.path());
    platform::LocalStore::closeAllForTest();
    platform::Device::overrides() = {};
    platform::Device::overrides().language = "en";
    Quorvel::reset();
    LocQUORVEL::reset();
    runtime::Clock::instance().reset();
    stage = std::make_shared<runtime::Stage>();
    runtime::Runtime::instance().init(stage, true);
  }
  void TearDown() override {
    Quorvel::reset();
    LocQUORVEL::reset();
    platform::LocalStore::closeAllForTest();
    platform::setDataDir("");
    platform::Device::overrides() = {};
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) runtime::Runtime::instance().frame();
  }
  // A later run of the app on the same device: stores read again, nothing kept.
  void restart() {
    Quorvel::reset();
    LocQUORVEL::reset();
    platform::LocalStore::closeAllForTest();
  }
  std::string file(const std::string& relative) const { return data.path() + "/" + relative; }

  platformtest::TempFolder data;
  platformtest::TraceCapture trace;
  runtime::StagePtr stage;
};

}  // namespace game::promotest
