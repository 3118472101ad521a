#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>

#include "platform/audio/AudioService.h"
#include "platform/audio/impl/SoundLibrary.h"
#include "platform/audio/impl/Voices.h"

struct Mix_Chunk;

namespace platform {

// Sound through SDL_mixer on the device. When the device's driver cannot open, it falls
// back to SDL's "dummy" driver, which the mixer advances in real time without output
// (a machine without sound plays on, silently, with the same timing). The mixer is the
// process's own: one MixerAudio is open at a time.
//
// A sound ends when the mixer says so: its channel-finished callback (audio thread, or
// inside a halt) posts the notice through EventLoop, where it is checked against the
// channel's generation, so a stale notice is dropped.
class MixerAudio final : public VoicedAudio {
 public:
  MixerAudio() = default;
  ~MixerAudio() override;
  MixerAudio(const MixerAudio&) = delete;
  MixerAudio& operator=(const MixerAudio&) = delete;

  bool open(const Options& options = {}) override;
  // Opens the device on a thread of its own (probing a sound system can take a tenth of
  // a second), for a start that shows its first frame first. The answer comes back on the
  // event thread through the frame loop; a sound asked for meanwhile waits for it. Call
  // it once the video system is up: SDL starts its subsystems one at a time.
  void openInBackground(const Options& options = {});
  // Waits for a background opening still under way and takes its answer now.
  void finishOpening();
  void close() override;
  bool isOpen() const override { return m_open; }
  // "dummy", "alsa", "pulseaudio", ...; empty while closed.
  const std::string& driver() const { return m_driver; }

  void setSoundDir(const std::string& dir) override;
  const std::string& soundDir() const override { return m_library.dir(); }
  double soundLength(const std::string& name) override;

  void setVolume(SoundChannel ch, double volume) override;
  void stop(SoundChannel ch) override;
  void stopAll() override;
  // Notices come through the event loop; nothing is due here.
  void pump() override {}

 protected:
  SoundChannel start(const std::string& name, int repeatCount, double volume) override;

 private:
  static void channelFinished(int channel);  // mixer callback: any thread
  void mixerFinished(int channel, std::uint32_t generation);
  void release(int channel);
  // The device's own part of opening, safe off the event thread: the driver and the
  // mixer. Fills `error` and returns false when it cannot open.
  static bool openDevice(const Options& options, std::string& error);
  // The rest, on the event thread, once the device is open.
  bool takeDevice(const Options& options);
  struct Opening;
  // Opening on the first sound keeps the sound folder already set.
  Options lazyOptions() const;
  double chunkMs(const Mix_Chunk* chunk) const;

  // The open MixerAudio, for the mixer's callback and the notices it posts.
  static std::atomic<MixerAudio*> s_open;

  bool m_open = false;
  std::shared_ptr<Opening> m_opening;  // a background opening under way
  std::string m_driver;
  SoundLibrary m_library{defaultSoundDir()};
  // Per channel, the generation the mixer callback reports; written before each start.
  std::unique_ptr<std::atomic<std::uint32_t>[]> m_started;
  int m_startedCount = 0;  // fixed while the device is open, read by the callback
  int m_frequency = 44100;
  int m_outChannels = 2;
  int m_bytesPerSample = 2;
};

}  // namespace platform
