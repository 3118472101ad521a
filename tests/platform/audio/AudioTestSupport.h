#pragma once
#include <chrono>
#include <functional>
#include <thread>

#include <gtest/gtest.h>

#include "platform/audio/AudioService.h"
#include "runtime/core/EventLoop.h"
#include "runtime/time/Clock.h"

namespace audiotest {

// Opens the service on the dummy driver and puts the clock back afterwards.
class AudioFixture : public ::testing::Test {
 protected:
  platform::AudioService& audio = platform::AudioService::instance();

  void SetUp() override {
    runtime::Clock::instance().setVirtual(true);
    runtime::Clock::instance().reset();
    ASSERT_TRUE(audio.open(options())) << audio.lastError();
  }
  void TearDown() override {
    audio.close();
    runtime::EventLoop::instance().drain();
    runtime::Clock::instance().setVirtual(true);
    runtime::Clock::instance().reset();
  }
  virtual platform::AudioOptions options() const {
    platform::AudioOptions o;
    o.dummyDriver = true;
    return o;
  }

  // Drains the event thread's inbox until `done`, as the frame loop would; false if
  // it never happens (a generous bound, only so a fault cannot hang the run).
  static bool drainUntil(const std::function<bool()>& done) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
      if (std::chrono::steady_clock::now() > giveUp) return false;
      runtime::EventLoop::instance().drain();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

  // Moves the virtual clock and runs the frame's audio pump and inbox.
  void frameAt(double ms) {
    runtime::Clock::instance().setNow(ms);
    audio.pump();
    runtime::EventLoop::instance().drain();
  }
};

}  // namespace audiotest
