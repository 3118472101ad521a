#pragma once
// A stage on the virtual clock for the layers that lay views over the game: a fresh
// stage and clock, the application's lifecycle events noted in order, and frames run as
// the game's loop runs them.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/overlay/HouseAds.h"
#include "platform/support/TempFolder.h"
#include "runtime/core/EventLoop.h"
#include "runtime/core/Runtime.h"
#include "runtime/display/Stage.h"
#include "runtime/input/Application.h"
#include "runtime/time/Clock.h"
#include "runtime/tween/Tween.h"

namespace platformtest {

class StageRun : public ::testing::Test {
 protected:
  void SetUp() override {
    runtime::Application::instance().resetForTest();
    runtime::Tweens::killAll();
    runtime::Clock::instance().reset();
    stage = std::make_shared<runtime::Stage>(runtime::Stage::kDesignWidth, runtime::Stage::kDesignHeight, 24);
    runtime::Runtime::instance().init(stage, true);
    auto& app = runtime::Application::instance();
    for (const char* type : {runtime::Event::ACTIVATE, runtime::Event::DEACTIVATE})
      runtime::lifelong(app.on(type, [this](runtime::Event& e) { happened.push_back(e.type()); }));
  }
  void TearDown() override {
    platform::HouseAds::setLeaveCheck(nullptr);
    stage->removeChildren();
    runtime::EventLoop::instance().drain();
    runtime::Application::instance().resetForTest();
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) runtime::Runtime::instance().frame();
  }
  // Frames for that many seconds of the virtual clock.
  void seconds(double s) { frames(static_cast<int>(std::lround(s * stage->frameRate()))); }
  // The store pages of house ads open at once, as after a passed check.
  static void letHouseAdsThrough() {
    platform::HouseAds::setLeaveCheck(
        [](runtime::DisplayObjectContainer*, std::function<void()> proceed) { proceed(); });
  }
  // A press and a release a frame apart at a stage point.
  void tapAt(runtime::Point p) {
    stage->pointerDown(0, p);
    frames(1);
    stage->pointerUp(0, p);
  }
  // Notes an event of a dispatcher by its type, beside the lifecycle events.
  void note(runtime::EventDispatcher& d, const char* type) {
    runtime::lifelong(d.on(type, [this](runtime::Event& e) { happened.push_back(e.type()); }));
  }

  runtime::StagePtr stage;
  std::vector<std::string> happened;
  TraceCapture trace;
};

}  // namespace platformtest
