// Volume, channel use, bad names and files, and the driver fallback.
#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdlib>
#include <fstream>

#include "AudioTestSupport.h"
#include "platform/support/TempFolder.h"

namespace {

using audiotest::MixerFixture;
using audiotest::SilentFixture;
using platform::AudioService;
using platform::SoundChannel;

using AudioVolume = MixerFixture;

// Drives an audio service through the handles that play returns and reads the effects back,
// through the service itself or straight from SDL and SDL_mixer. The fixture opens the service
// before each test body and closes it afterwards. Behaviour shared by both implementations sits in
// typed suites that run once on the mixer and once on the silent one. Tests that look at SDL's own
// state are tied to a single implementation. The tests of opening close the fixture's device first
// and then open it again their own way.
TEST_F(AudioVolume, IsKeptAsSetAndReachesTheMixerClamped) {
  struct Case {
    double set, kept;
    int mixer;  // of MIX_MAX_VOLUME (128)
  };
  // The kept value is the clamped double, not one read back from the mixer's whole steps: 0.4 *
  // 128 = 51.2 reaches the mixer as 51, yet volume() still answers 0.4. 1.7 is held to 1.0, so
  // 128, and -0.3 to 0.
  const Case cases[] = {{0.4, 0.4, 51}, {0.5, 0.5, 64},  {1.0, 1.0, 128},
                        {0.0, 0.0, 0},  {1.7, 1.0, 128}, {-0.3, 0.0, 0}};
  const SoundChannel ch = audio.play("shower", AudioService::kEndless, 0.25);
  ASSERT_TRUE(ch.valid()) << audio.lastError();
  EXPECT_DOUBLE_EQ(audio.volume(ch), 0.25);
  // Mix_Volume with -1 only asks and changes nothing; 0.25 * 128 = 32.
  EXPECT_EQ(Mix_Volume(ch.channel, -1), 32);
  for (const Case& c : cases) {
    audio.setVolume(ch, c.set);
    EXPECT_DOUBLE_EQ(audio.volume(ch), c.kept) << c.set;
    EXPECT_EQ(Mix_Volume(ch.channel, -1), c.mixer) << c.set;
  }
}

template <class Impl>
class AudioEvery : public audiotest::AudioFixtureOf<Impl> {};
TYPED_TEST_SUITE(AudioEvery, audiotest::Implementations, audiotest::ImplementationName);

TYPED_TEST(AudioEvery, VolumeIsPerChannel) {
  AudioService& service = this->audio;
  const SoundChannel a = service.play("shower", AudioService::kEndless, 0.2);
  const SoundChannel b = service.play("bgAudio", 9999, 0.9);
  service.setVolume(a, 0.6);
  EXPECT_DOUBLE_EQ(service.volume(a), 0.6);
  EXPECT_DOUBLE_EQ(service.volume(b), 0.9);
  service.setVolume(b, 1.7);
  EXPECT_DOUBLE_EQ(service.volume(b), 1.0) << "clamped";
  service.stop(a);
  // Kept volumes lie between 0 and 1, so -1 cannot be mistaken for a muted sound.
  EXPECT_DOUBLE_EQ(service.volume(a), -1) << "a stopped sound has no volume";
  EXPECT_DOUBLE_EQ(service.volume(SoundChannel{}), -1);
}

TYPED_TEST(AudioEvery, NamesThatAreNotSoundsAreReportedAndPlayNothing) {
  AudioService& service = this->audio;
  const char* names[] = {"noSuchSound", "", "pop.wav", "../sounds/pop", "sounds/pop", "/etc/passwd", "pop\n", "POP "};
  for (const char* name : names) {
    const SoundChannel ch = service.play(name);
    EXPECT_FALSE(ch.valid()) << name;
    EXPECT_FALSE(service.lastError().empty()) << name;
    EXPECT_FALSE(service.hasSound(name)) << name;
    EXPECT_EQ(service.soundLength(name), -1) << name;
  }
  // A refused play must not leave a channel taken.
  EXPECT_EQ(service.playingCount(), 0);
  // An invalid handle is ignored everywhere.
  service.onFinish(SoundChannel{}, [] { FAIL(); });
  service.setVolume(SoundChannel{}, 1);
  service.stop(SoundChannel{});
  EXPECT_FALSE(service.isPlaying(SoundChannel{}));
}

TYPED_TEST(AudioEvery, AFileThatIsNotASoundIsReported) {
  AudioService& service = this->audio;
  platformtest::TempFolder dir;
  // The tags stand where a WAV has them, RIFF at byte 0 and WAVE at byte 8, but no chunks follow.
  // The temporary stream closes at the end of this statement, so the text is on disk before play
  // reads it.
  std::ofstream(dir / "broken.wav") << "RIFF....WAVEnot really";
  service.setSoundDir(dir.path());
  const SoundChannel ch = service.play("broken");
  EXPECT_FALSE(ch.valid());
  EXPECT_NE(service.lastError().find("cannot decode"), std::string::npos) << service.lastError();
  EXPECT_FALSE(service.hasSound("pop")) << "only the chosen folder is searched";
}

template <class Impl>
class AudioFewChannels : public audiotest::AudioFixtureOf<Impl> {
  // SetUp calls this virtual when it opens the service, so the limit holds from the start.
  platform::AudioOptions options() const override {
    platform::AudioOptions o;
    o.channels = 3;
    return o;
  }
};
TYPED_TEST_SUITE(AudioFewChannels, audiotest::Implementations, audiotest::ImplementationName);

TYPED_TEST(AudioFewChannels, WhenAllAreBusyThePlayIsRefusedUntilOneIsFree) {
  AudioService& service = this->audio;
  SoundChannel held[3];
  // Endless sounds cannot finish and free a channel by themselves, so all three stay busy until
  // the stop below.
  for (auto& ch : held) ASSERT_TRUE((ch = service.play("shower", AudioService::kEndless)).valid());
  EXPECT_FALSE(service.play("pop").valid());
  EXPECT_NE(service.lastError().find("no free channel"), std::string::npos);
  service.stop(held[1]);
  const SoundChannel again = service.play("pop");
  // The stopped handle still carries its channel number, and that channel is the only one free.
  EXPECT_EQ(again.channel, held[1].channel);
  service.stopAll();
  EXPECT_EQ(service.playingCount(), 0);
}

using AudioDevice = MixerFixture;

TEST_F(AudioDevice, AllocatesEnoughChannelsForOverlappingEffects) {
  EXPECT_EQ(audio.channelCount(), 32);
  EXPECT_EQ(Mix_AllocateChannels(-1), 32);
  EXPECT_EQ(impl.driver(), "dummy");
}

TEST_F(AudioDevice, FallsBackToTheDummyDriverWhenTheDeviceCannotOpen) {
  audio.close();
  const char* before = std::getenv("SDL_AUDIODRIVER");
  // Copied because the setenv below may invalidate the pointer getenv returned.
  const std::string saved = before ? before : "";
  setenv("SDL_AUDIODRIVER", "noSuchDriver", 1);
  platform::AudioOptions o;  // the real device first
  const bool opened = audio.open(o);
  // Put back before the assertion, which leaves the test at once on failure and would skip the
  // restore.
  if (before) setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
  else unsetenv("SDL_AUDIODRIVER");
  ASSERT_TRUE(opened) << audio.lastError();
  EXPECT_EQ(impl.driver(), "dummy");
  EXPECT_TRUE(audio.play("pop").valid());
}

// Opened on a thread of its own (a window's start shows its first frame first): the
// answer comes on the event thread, and a sound asked for before it waits for the device
// and plays; closing while it opens waits for it and leaves nothing open.
TEST_F(AudioDevice, OpensInTheBackgroundAndASoundAskedMeanwhilePlays) {
  audio.close();
  impl.openInBackground();
  EXPECT_TRUE(drainUntil([&] { return audio.isOpen(); }));
  EXPECT_EQ(impl.driver(), "dummy");
  EXPECT_TRUE(audio.play("pop").valid()) << audio.lastError();
  audio.close();
  impl.openInBackground();
  // Nothing drains the event loop between the background open and this play, so the handle must be
  // valid before the answer is delivered.
  const SoundChannel early = audio.play("pop");
  EXPECT_TRUE(early.valid()) << audio.lastError();
  EXPECT_TRUE(audio.isPlaying(early));
  audio.close();
  impl.openInBackground();
  audio.close();
  // Runs whatever the abandoned opening may have posted; a late answer must not mark the service
  // open again.
  runtime::EventLoop::instance().drain();
  EXPECT_FALSE(audio.isOpen());
}

using SilentDevice = SilentFixture;

// Headless runs make no noise and need no sound system: no driver is opened at all.
TEST_F(SilentDevice, PlaysWithoutOpeningAnyAudioDriver) {
  // Asserted before playing too, since audio already running would make the same check at the end
  // meaningless.
  ASSERT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
  EXPECT_EQ(audio.channelCount(), 32);
  const SoundChannel ch = audio.play("bgAudio", AudioService::kEndless, 0.5);
  EXPECT_TRUE(ch.valid()) << audio.lastError();
  EXPECT_TRUE(audio.isPlaying(ch));
  EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
}

}  // namespace
