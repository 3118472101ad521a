// Finish notices: when they come, on which thread, and that a notice of an ended or
// stopped sound never reaches a newer sound on the same reused channel.
#include <SDL_mixer.h>

#include <chrono>
#include <thread>

#include "AudioTestSupport.h"
#include "runtime/core/Runtime.h"

namespace {

using audiotest::AudioFixture;
using platform::AudioService;
using platform::SoundChannel;
using AudioFinish = AudioFixture;

TEST_F(AudioFinish, OnTheVirtualClockTheNoticeComesWhenTheLastRepeatEnds) {
  const double len = audio.soundLength("pop");
  ASSERT_GT(len, 0) << audio.lastError();
  frameAt(1000);
  const SoundChannel ch = audio.play("pop", 3);
  ASSERT_TRUE(ch.valid()) << audio.lastError();
  int notices = 0;
  std::thread::id thread;
  audio.onFinish(ch, [&] {
    ++notices;
    thread = std::this_thread::get_id();
  });

  frameAt(1000 + 3 * len - 1);
  EXPECT_EQ(notices, 0);
  EXPECT_TRUE(audio.isPlaying(ch));

  frameAt(1000 + 3 * len);
  EXPECT_EQ(notices, 1);
  EXPECT_EQ(thread, std::this_thread::get_id());
  EXPECT_FALSE(audio.isPlaying(ch));
  EXPECT_EQ(Mix_Playing(ch.channel), 0) << "the mixer channel is halted with the notice";

  frameAt(1000 + 10 * len);
  EXPECT_EQ(notices, 1);
}

// Headless: the frame loop runs the service's pump; the notice comes in the first frame
// at or after the sound's end on the virtual clock, however fast the frames run.
TEST_F(AudioFinish, TheFrameLoopDeliversTheNoticeInTheFrameTheSoundEnds) {
  auto& loop = runtime::Runtime::instance();
  loop.init(nullptr, true);
  const double len = audio.soundLength("addGoldSound");
  const SoundChannel ch = audio.play("addGoldSound", 2);
  double endedAt = -1;
  audio.onFinish(ch, [&] { endedAt = runtime::Clock::instance().now(); });
  while (endedAt < 0 && loop.frameIndex() < 1000) loop.frame();
  const double frameMs = runtime::Clock::instance().now() / static_cast<double>(loop.frameIndex());
  EXPECT_GE(endedAt, 2 * len);
  EXPECT_LT(endedAt, 2 * len + frameMs);
}

TEST_F(AudioFinish, OnTheRealClockTheMixerReportsTheEndOnTheEventThread) {
  runtime::Clock::instance().setVirtual(false);
  const double len = audio.soundLength("pop");
  const auto start = std::chrono::steady_clock::now();
  const SoundChannel ch = audio.play("pop", 2);
  ASSERT_TRUE(ch.valid()) << audio.lastError();
  bool done = false;
  std::thread::id thread;
  double elapsedMs = 0;
  audio.onFinish(ch, [&] {
    done = true;
    thread = std::this_thread::get_id();
    elapsedMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  });
  ASSERT_TRUE(drainUntil([&] { return done; })) << "no finish notice from the dummy driver";
  EXPECT_EQ(thread, std::this_thread::get_id());
  // Never early: the dummy device really plays the two repeats through (its clock runs
  // about 1% fast, hence the margin).
  EXPECT_GE(elapsedMs, 2 * len * 0.9);
  EXPECT_FALSE(audio.isPlaying(ch));
}

TEST_F(AudioFinish, EndlessAndStoppedSoundsNeverReportAnEnd) {
  int notices = 0;
  const SoundChannel loop = audio.play("shower", AudioService::kEndless);
  const SoundChannel once = audio.play("pop", 1);
  ASSERT_TRUE(loop.valid() && once.valid()) << audio.lastError();
  audio.onFinish(loop, [&] { ++notices; });
  audio.onFinish(once, [&] { ++notices; });
  audio.stop(once);
  frameAt(1e9);
  EXPECT_TRUE(audio.isPlaying(loop));
  audio.stop(loop);
  frameAt(2e9);
  EXPECT_EQ(notices, 0);
  EXPECT_EQ(audio.playingCount(), 0);
}

// The halt's notice (posted synchronously inside Mix_HaltChannel) is still in the inbox
// when the next sound takes the same channel: it must be dropped, not end the new sound.
TEST_F(AudioFinish, AHaltedChannelsNoticeDoesNotEndTheNextSoundOnIt) {
  runtime::Clock::instance().setVirtual(false);
  int firstNotices = 0, secondNotices = 0;
  const SoundChannel first = audio.play("hyfx", 1, 0.7);
  ASSERT_TRUE(first.valid()) << audio.lastError();
  audio.onFinish(first, [&] { ++firstNotices; });
  audio.stop(first);
  ASSERT_FALSE(runtime::EventLoop::instance().empty()) << "the halt posts its notice";

  const SoundChannel second = audio.play("pop", 1, 0.3);
  ASSERT_EQ(second.channel, first.channel) << "the freed channel is the one reused";
  ASSERT_NE(second.generation, first.generation);
  audio.onFinish(second, [&] { ++secondNotices; });
  runtime::EventLoop::instance().drain();
  EXPECT_TRUE(audio.isPlaying(second));
  EXPECT_EQ(secondNotices, 0);

  // The old handle reaches nothing.
  EXPECT_FALSE(audio.isPlaying(first));
  audio.setVolume(first, 1.0);
  audio.stop(first);
  EXPECT_DOUBLE_EQ(audio.volume(second), 0.3);
  EXPECT_TRUE(audio.isPlaying(second));

  ASSERT_TRUE(drainUntil([&] { return secondNotices > 0; }));
  runtime::EventLoop::instance().drain();
  EXPECT_EQ(secondNotices, 1);
  EXPECT_EQ(firstNotices, 0);
}

// On the virtual clock the dummy device may lag behind: the sound ends on the clock,
// its channel is halted, and a sound started from the notice takes the channel cleanly.
TEST_F(AudioFinish, ASoundStartedFromANoticeKeepsTheReusedChannel) {
  const double len = audio.soundLength("hyfx");
  const SoundChannel first = audio.play("hyfx", 1);
  SoundChannel next;
  int nextNotices = 0;
  audio.onFinish(first, [&] {
    next = audio.play("shower", 2);
    audio.onFinish(next, [&] { ++nextNotices; });
  });
  frameAt(len);
  ASSERT_TRUE(next.valid()) << audio.lastError();
  EXPECT_EQ(next.channel, first.channel);
  runtime::EventLoop::instance().drain();  // the halt's stale notice
  EXPECT_TRUE(audio.isPlaying(next));
  EXPECT_EQ(Mix_Playing(next.channel), 1);

  frameAt(len + 2 * audio.soundLength("shower"));
  EXPECT_EQ(nextNotices, 1);
}

TEST_F(AudioFinish, ClosingDropsWhatIsPlayingWithoutNotices) {
  runtime::Clock::instance().setVirtual(false);
  int notices = 0;
  const SoundChannel ch = audio.play("pop");
  audio.onFinish(ch, [&] { ++notices; });
  audio.close();
  ASSERT_TRUE(audio.open(options()));
  runtime::EventLoop::instance().drain();
  EXPECT_FALSE(audio.isPlaying(ch));
  EXPECT_EQ(notices, 0);
}

}  // namespace
