/*
 * Checks the music controller's volumes, its table of playing sounds and its mute, on silent audio
 * and a virtual clock. Time passes only when a test calls at(), which moves the clock and then
 * lets the audio and the event loop catch up, so the end of a sound can be placed to the
 * millisecond. The controller is a singleton, so it is reset both before and after each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/webgame/common/MusicController.h"
#include "platform/audio/AudioService.h"
#include "platform/settings/Settings.h"
#include "runtime/core/EventLoop.h"
#include "runtime/time/Clock.h"
#include "runtime/trace/Trace.h"

namespace game {
namespace {

class MusicControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    runtime::Clock::instance().setVirtual(true);
    runtime::Clock::instance().reset();
    ASSERT_TRUE(platform::AudioService::instance().open());
    music->resetForTest();  // the first use, after the silent audio is open
    runtime::setTraceSink([this](const std::string& l) { traces.push_back(l); });
  }
  // The controller is reset while the audio is still open; what closing leaves in the event loop
  // is then run before the next test.
  void TearDown() override {
    music->resetForTest();
    runtime::setTraceSink(nullptr);
    platform::AudioService::instance().close();
    runtime::EventLoop::instance().drain();
    runtime::Clock::instance().reset();
  }
  // Takes a time on the clock, not a step from the last one. The order counts: the audio is pumped
  // at the new time, then the loop runs what that has queued.
  void at(double ms) {
    runtime::Clock::instance().setNow(ms);
    platform::AudioService::instance().pump();
    runtime::EventLoop::instance().drain();
  }
  // Looks the controller up at each use. A reference held as a member would create the singleton
  // when the fixture is built, before SetUp has opened the audio.
  struct Lazy {
    MusicController* operator->() const { return &MusicController::getInstance(); }
  } music;
  std::vector<std::string> traces;
};

TEST_F(MusicControllerTest, AOneOffEffectPlaysAtTheSharedVolumeAndLeavesTheTableWhenDone) {
  music->setIsRunning(true);
  music->setBgSoundVolume(0.4);
  music->playSound("pop", 1);
  EXPECT_DOUBLE_EQ(music->getSoundVolume("pop"), 0.4);
  // 50 ms past the end of the sound, which takes it out of the table; the volume of a name not in
  // the table reads as -1.
  at(platform::AudioService::instance().soundLength("pop") + 50);
  EXPECT_FALSE(music->isActive("pop"));
  EXPECT_EQ(music->getSoundVolume("pop"), -1);
}

TEST_F(MusicControllerTest, TheSwitchSilencesEverythingAndAnEndlessLoopStaysUntilStopped) {
  music->setIsRunning(false);
  EXPECT_TRUE(music->hasBackgroundChannel());  // the first write starts the music, even "off"
  EXPECT_EQ(music->backgroundVolume(), 0);
  // Without a count the sound loops endlessly, so it is still active after a minute.
  music->playSound("shower");
  music->setSoundVolume("shower", 0.5);
  EXPECT_EQ(music->getSoundVolume("shower"), 0);
  at(60000);
  EXPECT_TRUE(music->isActive("shower"));
  music->setIsRunning(true);
  // The switch brings the sound back at the shared volume, 1.0, not at the 0.5 set for it while
  // off.
  EXPECT_DOUBLE_EQ(music->getSoundVolume("shower"), 1.0);
  EXPECT_DOUBLE_EQ(music->backgroundVolume(), 1.0);
  music->stopSound("shower");
  EXPECT_FALSE(music->isActive("shower"));
}

// Both plays start at the same time under one name. The table still has the name halfway through
// and drops it once the sound's length has passed.
TEST_F(MusicControllerTest, PlayingTwiceKeepsTheSecondChannel) {
  music->playSound("pop", 1);
  music->playSound("pop", 1);
  at(platform::AudioService::instance().soundLength("pop") / 2);
  EXPECT_TRUE(music->isActive("pop"));
  at(platform::AudioService::instance().soundLength("pop") + 50);
  EXPECT_FALSE(music->isActive("pop"));
}

TEST_F(MusicControllerTest, AnUnmuteBringsBackTheVolumeChosenBeforeOrDuringTheMute) {
  music->setIsRunning(true);
  music->setBgSoundVolume(0.3);
  music->playSound("shower");
  // 0 mutes and 1 unmutes. The 0.3 chosen earlier is kept through the mute and goes back to the
  // music and the looping sound alike.
  music->muteSound(0);
  EXPECT_EQ(music->backgroundVolume(), 0);
  EXPECT_EQ(music->getSoundVolume("shower"), 0);
  music->muteSound(1);
  EXPECT_DOUBLE_EQ(music->soundVolume(), 0.3);
  EXPECT_DOUBLE_EQ(music->backgroundVolume(), 0.3);
  EXPECT_DOUBLE_EQ(music->getSoundVolume("shower"), 0.3);
  // A slider moved while muted is heard at once, and stays after the unmute.
  music->muteSound(0);
  music->setBgSoundVolume(0.7);
  music->muteSound(1);
  EXPECT_DOUBLE_EQ(music->backgroundVolume(), 0.7);
  // Never touched: the volume in force at start comes back.
  music->resetForTest();
  music->setIsRunning(true);
  music->muteSound(0);
  music->muteSound(1);
  EXPECT_DOUBLE_EQ(music->backgroundVolume(), 1.0);
}

// With unmuteVolume at "full", an unmute goes to 1.0 instead of the volume chosen before. The
// fixture does not put settings back, so the test saves and restores them itself.
TEST_F(MusicControllerTest, MuteAndUnmuteRestoreFullVolumeOnlyAfterAMuteWithTheSwitchOn) {
  const platform::Settings saved = platform::Settings::instance();
  platform::Settings::instance().unmuteVolume = "full";  // the unmute to full volume
  music->setIsRunning(true);
  music->muteSound(1);  // no mute before: nothing
  music->setBgSoundVolume(0.3);
  EXPECT_DOUBLE_EQ(music->soundVolume(), 0.3);
  music->muteSound(0);
  EXPECT_EQ(music->soundVolume(), 0);
  // Turning the switch off and on does not end a mute; it takes muteSound(1).
  music->setIsRunning(false);
  music->setIsRunning(true);
  EXPECT_EQ(music->backgroundVolume(), 0);  // still muted
  music->muteSound(1);
  EXPECT_DOUBLE_EQ(music->soundVolume(), 1.0);

  music->setIsRunning(false);
  // This mute is made with the switch off, so the unmute leaves the chosen 0.6 instead of going to
  // 1.0.
  music->muteSound(0);  // remembers "off"
  music->setBgSoundVolume(0.6);
  music->muteSound(1);
  EXPECT_DOUBLE_EQ(music->soundVolume(), 0.6);
  platform::Settings::instance() = saved;
}

TEST_F(MusicControllerTest, AnUnknownNameIsReportedAndChangesNothing) {
  music->playSound("noSuchSound", 1);
  EXPECT_EQ(traces, (std::vector<std::string>{"soundError:noSuchSound"}));
  EXPECT_FALSE(music->isActive("noSuchSound"));
  traces.clear();
  // playKeySound passes over an unknown name without the trace line that playSound writes.
  music->playKeySound("noSuchSound", "k", 1);
  EXPECT_TRUE(traces.empty());
}

}  // namespace
}  // namespace game
