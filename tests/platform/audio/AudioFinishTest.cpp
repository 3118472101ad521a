// Finish notices: when they come (on the runtime clock without a device, when the mixer
// says so with one), on which thread, and that a notice of an ended or stopped sound
// never reaches a newer sound on the same reused channel.

#include <chrono>
#include <thread>

#include "AudioTestSupport.h"
#include "runtime/core/Runtime.h"

namespace {

using audiotest::MixerFixture;
using audiotest::SilentFixture;
using platform::AudioService;
using platform::SoundChannel;
using SilentFinish = SilentFixture;
using MixerFinish = MixerFixture;

template <class Impl>
class AudioFinish : public audiotest::AudioFixtureOf<Impl> {};
TYPED_TEST_SUITE(AudioFinish, audiotest::Implementations, audiotest::ImplementationName);

TEST_F(SilentFinish, OnTheVirtualClockTheNoticeComesWhenTheLastRepeatEnds) {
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
  EXPECT_EQ(audio.playingCount(), 0) << "the channel is free with the notice";

  frameAt(1000 + 10 * len);
  EXPECT_EQ(notices, 1);
}

// Headless: the frame loop runs the service's pump; the notice comes in the first frame
// at or after the sound's end on the virtual clock, however fast the frames run.
TEST_F(SilentFinish, TheFrameLoopDeliversTheNoticeInTheFrameTheSoundEnds) {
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

TEST_F(MixerFinish, OnTheRealClockTheMixerReportsTheEndOnTheEventThread) {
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

TYPED_TEST(AudioFinish, EndlessAndStoppedSoundsNeverReportAnEnd) {
  AudioService& service = this->audio;
  auto frameAt = [this](double ms) { this->frameAt(ms); };
  int notices = 0;
  const SoundChannel loop = service.play("shower", AudioService::kEndless);
  const SoundChannel once = service.play("pop", 1);
  ASSERT_TRUE(loop.valid() && once.valid()) << service.lastError();
  service.onFinish(loop, [&] { ++notices; });
  service.onFinish(once, [&] { ++notices; });
  service.stop(once);
  frameAt(1e9);
  EXPECT_TRUE(service.isPlaying(loop));
  service.stop(loop);
  frameAt(2e9);
  EXPECT_EQ(notices, 0);
  EXPECT_EQ(service.playingCount(), 0);
}

// The halt's notice (posted synchronously inside Mix_HaltChannel) is still in the inbox
// when the next sound takes the same channel: it must be dropped, not end the new sound.
TEST_F(MixerFinish, AHaltedChannelsNoticeDoesNotEndTheNextSoundOnIt) {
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

// A sound started from a notice takes the channel just freed and plays to its own end.
TEST_F(SilentFinish, ASoundStartedFromANoticeKeepsTheReusedChannel) {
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
  runtime::EventLoop::instance().drain();
  EXPECT_TRUE(audio.isPlaying(next));

  frameAt(len + 2 * audio.soundLength("shower"));
  EXPECT_EQ(nextNotices, 1);
}

TYPED_TEST(AudioFinish, ClosingDropsWhatIsPlayingWithoutNotices) {
  AudioService& service = this->audio;
  runtime::Clock::instance().setVirtual(false);
  int notices = 0;
  const SoundChannel ch = service.play("pop");
  service.onFinish(ch, [&] { ++notices; });
  service.close();
  ASSERT_TRUE(service.open(this->options()));
  runtime::EventLoop::instance().drain();
  EXPECT_FALSE(service.isPlaying(ch));
  EXPECT_EQ(notices, 0);
}

}  // namespace
