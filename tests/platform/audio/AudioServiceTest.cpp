// Volume, channel use, bad names and files, and the driver fallback.
#include <SDL_mixer.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "AudioTestSupport.h"

namespace {

using audiotest::AudioFixture;
using platform::AudioService;
using platform::SoundChannel;

using AudioVolume = AudioFixture;

TEST_F(AudioVolume, IsKeptAsSetAndReachesTheMixerClamped) {
  struct Case {
    double set, kept;
    int mixer;  // of MIX_MAX_VOLUME (128)
  };
  const Case cases[] = {{0.4, 0.4, 51}, {0.5, 0.5, 64},  {1.0, 1.0, 128},
                        {0.0, 0.0, 0},  {1.7, 1.0, 128}, {-0.3, 0.0, 0}};
  const SoundChannel ch = audio.play("shower", AudioService::kEndless, 0.25);
  ASSERT_TRUE(ch.valid()) << audio.lastError();
  EXPECT_DOUBLE_EQ(audio.volume(ch), 0.25);
  EXPECT_EQ(Mix_Volume(ch.channel, -1), 32);
  for (const Case& c : cases) {
    audio.setVolume(ch, c.set);
    EXPECT_DOUBLE_EQ(audio.volume(ch), c.kept) << c.set;
    EXPECT_EQ(Mix_Volume(ch.channel, -1), c.mixer) << c.set;
  }
}

TEST_F(AudioVolume, IsPerChannel) {
  const SoundChannel a = audio.play("shower", AudioService::kEndless, 0.2);
  const SoundChannel b = audio.play("bgAudio", 9999, 0.9);
  audio.setVolume(a, 0.6);
  EXPECT_DOUBLE_EQ(audio.volume(a), 0.6);
  EXPECT_DOUBLE_EQ(audio.volume(b), 0.9);
  audio.stop(a);
  EXPECT_DOUBLE_EQ(audio.volume(a), -1) << "a stopped sound has no volume";
  EXPECT_DOUBLE_EQ(audio.volume(SoundChannel{}), -1);
}

using AudioErrors = AudioFixture;

TEST_F(AudioErrors, NamesThatAreNotSoundsAreReportedAndPlayNothing) {
  const char* names[] = {"noSuchSound", "", "pop.wav", "../sounds/pop", "sounds/pop", "/etc/passwd", "pop\n", "POP "};
  for (const char* name : names) {
    const SoundChannel ch = audio.play(name);
    EXPECT_FALSE(ch.valid()) << name;
    EXPECT_FALSE(audio.lastError().empty()) << name;
    EXPECT_FALSE(audio.hasSound(name)) << name;
    EXPECT_EQ(audio.soundLength(name), -1) << name;
  }
  EXPECT_EQ(audio.playingCount(), 0);
  // An invalid handle is ignored everywhere.
  audio.onFinish(SoundChannel{}, [] { FAIL(); });
  audio.setVolume(SoundChannel{}, 1);
  audio.stop(SoundChannel{});
  EXPECT_FALSE(audio.isPlaying(SoundChannel{}));
}

TEST_F(AudioErrors, AFileThatIsNotASoundIsReported) {
  const auto dir = std::filesystem::temp_directory_path() / "carwash-audio-broken";
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "broken.wav") << "RIFF....WAVEnot really";
  audio.setSoundDir(dir.string());
  const SoundChannel ch = audio.play("broken");
  EXPECT_FALSE(ch.valid());
  EXPECT_NE(audio.lastError().find("cannot decode"), std::string::npos) << audio.lastError();
  EXPECT_FALSE(audio.hasSound("pop")) << "only the chosen folder is searched";
  std::filesystem::remove_all(dir);
}

class AudioFewChannels : public AudioFixture {
  platform::AudioOptions options() const override {
    platform::AudioOptions o = AudioFixture::options();
    o.channels = 3;
    return o;
  }
};

TEST_F(AudioFewChannels, WhenAllAreBusyThePlayIsRefusedUntilOneIsFree) {
  SoundChannel held[3];
  for (auto& ch : held) ASSERT_TRUE((ch = audio.play("shower", AudioService::kEndless)).valid());
  EXPECT_FALSE(audio.play("pop").valid());
  EXPECT_NE(audio.lastError().find("no free channel"), std::string::npos);
  audio.stop(held[1]);
  const SoundChannel again = audio.play("pop");
  EXPECT_EQ(again.channel, held[1].channel);
  audio.stopAll();
  EXPECT_EQ(audio.playingCount(), 0);
}

using AudioDevice = AudioFixture;

TEST_F(AudioDevice, AllocatesEnoughChannelsForOverlappingEffects) {
  EXPECT_EQ(audio.channelCount(), 32);
  EXPECT_EQ(Mix_AllocateChannels(-1), 32);
  EXPECT_EQ(audio.driver(), "dummy");
}

TEST_F(AudioDevice, FallsBackToTheDummyDriverWhenTheDeviceCannotOpen) {
  audio.close();
  const char* before = std::getenv("SDL_AUDIODRIVER");
  const std::string saved = before ? before : "";
  setenv("SDL_AUDIODRIVER", "noSuchDriver", 1);
  platform::AudioOptions o;  // the real device first
  const bool opened = audio.open(o);
  if (before) setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
  else unsetenv("SDL_AUDIODRIVER");
  ASSERT_TRUE(opened) << audio.lastError();
  EXPECT_EQ(audio.driver(), "dummy");
  EXPECT_TRUE(audio.play("pop").valid());
}

}  // namespace
