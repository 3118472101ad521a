#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "platform/layer/PlatformLayer.h"

namespace platform {

// One started sound. Channel numbers are reused; the generation (unique for every start
// in the process) tells two sounds on the same channel apart, so a handle of a sound
// that has ended or was stopped never reaches a newer one.
struct SoundChannel {
  int channel = -1;
  std::uint32_t generation = 0;
  bool valid() const { return channel >= 0; }
  friend bool operator==(const SoundChannel&, const SoundChannel&) = default;
};

struct AudioOptions {
  std::string soundDir;   // empty: AudioService::defaultSoundDir()
  int channels = 32;      // the mixer's default 8 is too few for overlapping effects
  int frequency = 44100;  // the generated sounds' rate: nothing is resampled on load
};

// Plays named sounds (NAME.wav, else NAME.ogg, in the sound folder). Event thread only.
// Implementations: MixerAudio (SDL_mixer on the device) and SilentAudio (no device;
// sounds end on the runtime clock, for headless runs and tests).
//
// Finish notices come on the event thread, once, when a sound has played all its
// repeats; never for a stopped sound, nor for one still playing when the service
// closes.
class AudioService : public PlatformLayer<AudioService> {
 public:
  static constexpr const char* kLayerName = "audio";
  static constexpr int kEndless = -1;
  using Options = AudioOptions;

  // The folder the build writes its sounds to.
  static std::string defaultSoundDir();

  // Opens the service; true when it can play. play() and soundLength() open with the
  // default options when nothing is open yet.
  virtual bool open(const Options& options = {}) = 0;
  // Stops everything without notices and closes.
  virtual void close() = 0;
  virtual bool isOpen() const = 0;
  virtual int channelCount() const = 0;

  // Changes the sound folder; stops what is playing (without notices).
  virtual void setSoundDir(const std::string& dir) = 0;
  virtual const std::string& soundDir() const = 0;
  bool hasSound(const std::string& name) { return soundLength(name) >= 0; }
  // Milliseconds of one play of the sound, or -1 when there is no such sound.
  virtual double soundLength(const std::string& name) = 0;

  // Starts `name` on a free channel. repeatCount: how many times it plays in a row; 0
  // and 1 both play it once; a negative count (kEndless) loops until stopped and never
  // finishes. volume 0 (silent) to 1 (full). Returns an invalid handle, with lastError()
  // saying why, for an unknown name, a sound that cannot be decoded, no device, or no
  // free channel.
  SoundChannel play(const std::string& name, int repeatCount = 1, double volume = 1.0) {
    return start(name, repeatCount, volume);
  }
  // Called once on the event thread when the sound finishes; replaces an earlier one.
  // Ignored for a handle that is no longer playing.
  virtual void onFinish(SoundChannel ch, std::function<void()> handler) = 0;
  virtual bool isPlaying(SoundChannel ch) const = 0;
  // Clamped to 0..1. Ignored for a handle that is no longer playing.
  virtual void setVolume(SoundChannel ch, double volume) = 0;
  // The volume last set, or -1 for a handle that is no longer playing.
  virtual double volume(SoundChannel ch) const = 0;
  // Stops the sound at once, with no finish notice. Stale handles are ignored.
  virtual void stop(SoundChannel ch) = 0;
  virtual void stopAll() = 0;
  virtual int playingCount() const = 0;

  // Delivers the finish notices that are due. Run by the frame loop as a pump while the
  // service is open; callable directly where no frame loop runs.
  virtual void pump() = 0;

  virtual const std::string& lastError() const = 0;

 protected:
  virtual SoundChannel start(const std::string& name, int repeatCount, double volume) = 0;
};

}  // namespace platform
