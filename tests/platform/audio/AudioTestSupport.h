#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "platform/audio/AudioService.h"
#include "platform/audio/impl/MixerAudio.h"
#include "platform/audio/impl/SilentAudio.h"
#include "runtime/core/EventLoop.h"
#include "runtime/time/Clock.h"

namespace audiotest {

// Chooses and opens one audio implementation (the mixer on SDL's silent "dummy" driver,
// never the machine's speakers) and puts the clock back afterwards.
template <class Impl>
class AudioFixtureOf : public ::testing::Test {
 protected:
  platform::Use<platform::AudioService> use{std::make_unique<Impl>()};
  Impl& impl = static_cast<Impl&>(*use);
  platform::AudioService& audio = *use;

  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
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
  virtual platform::AudioOptions options() const { return {}; }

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

using MixerFixture = AudioFixtureOf<platform::MixerAudio>;
using SilentFixture = AudioFixtureOf<platform::SilentAudio>;

// For behaviour every implementation shares: a typed suite over both.
using Implementations = ::testing::Types<platform::MixerAudio, platform::SilentAudio>;
struct ImplementationName {
  template <class T>
  static std::string GetName(int) {
    return std::is_same_v<T, platform::MixerAudio> ? "Mixer" : "Silent";
  }
};

}  // namespace audiotest
