#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/SoundLibrary.h"

namespace platform {

// One started sound. Mixer channel numbers are reused; the generation (unique for every
// start) tells two sounds on the same channel apart, so a handle of a sound that has
// ended or was stopped never reaches a newer one.
struct SoundChannel {
  int channel = -1;
  std::uint32_t generation = 0;
  bool valid() const { return channel >= 0; }
  friend bool operator==(const SoundChannel&, const SoundChannel&) = default;
};

struct AudioOptions {
  std::string soundDir;      // empty: AudioService::defaultSoundDir()
  int channels = 32;         // the mixer's default 8 is too few for overlapping effects
  int frequency = 44100;     // the generated sounds' rate: nothing is resampled on load
  bool dummyDriver = false;  // skip the real device
};

// Plays named sounds through SDL_mixer. Event thread only.
//
// With no audio device (CI, headless) it runs on SDL's "dummy" driver, which the mixer
// advances in real time without output. When the real driver fails to open, it falls
// back to the dummy one.
//
// Finish notices come on the event thread, once, when a sound has played all its
// repeats; never for a stopped sound. Their timing follows the runtime clock:
//  - real clock: the mixer's own channel-finished callback (audio thread, or inside a
//    halt) posts the notice through EventLoop; it is checked against the channel's
//    generation, so a stale notice is dropped;
//  - virtual clock (headless): the sound ends at its start time plus its length times
//    its repeats on the clock; pump() delivers it when the clock gets there, and halts
//    the mixer channel if it is still sounding. The channel stays the sound's until
//    then, even if the dummy device got there sooner.
class AudioService {
 public:
  static constexpr int kEndless = -1;

  using Options = AudioOptions;

  static AudioService& instance();
  AudioService(const AudioService&) = delete;
  AudioService& operator=(const AudioService&) = delete;

  // The folder the build writes its sounds to.
  static std::string defaultSoundDir();

  // Opens the device (falling back to "dummy"); true when some driver is open. play()
  // opens with the default options when nothing is open yet.
  bool open(const Options& options = {});
  // Stops everything without notices and closes the device.
  void close();
  bool isOpen() const { return m_open; }
  // "dummy", "alsa", "pulseaudio", ...; empty while closed.
  const std::string& driver() const { return m_driver; }
  int channelCount() const { return static_cast<int>(m_voices.size()); }

  // Changes the sound folder; stops what is playing (without notices).
  void setSoundDir(const std::string& dir);
  const std::string& soundDir() const { return m_library.dir(); }
  bool hasSound(const std::string& name);
  // Milliseconds of one play of the sound, or -1 when there is no such sound.
  double soundLength(const std::string& name);

  // Starts `name` on a free channel. repeatCount: how many times it plays in a row; 0
  // and 1 both play it once; a negative count (kEndless) loops until stopped and never
  // finishes. volume 0 (silent) to 1 (full). Returns an invalid handle, with lastError()
  // saying why, for an unknown name, a sound that cannot be decoded, no device, or no
  // free channel.
  SoundChannel play(const std::string& name, int repeatCount = 1, double volume = 1.0);
  // Called once on the event thread when the sound finishes; replaces an earlier one.
  // Ignored for a handle that is no longer playing.
  void onFinish(SoundChannel ch, std::function<void()> handler);
  bool isPlaying(SoundChannel ch) const;
  void setVolume(SoundChannel ch, double volume);
  // The volume last set, or -1 for a handle that is no longer playing.
  double volume(SoundChannel ch) const;
  // Stops the sound at once, with no finish notice. Stale handles are ignored.
  void stop(SoundChannel ch);
  void stopAll();
  int playingCount() const;

  // Delivers the notices due on the virtual clock. Run by the frame loop as a pump
  // while the device is open; callable directly where no frame loop runs.
  void pump();

  const std::string& lastError() const { return m_lastError; }

 private:
  AudioService() = default;
  ~AudioService();

  struct Voice {
    bool active = false;
    std::uint32_t generation = 0;
    std::string name;
    double volume = 1;
    bool clockTimed = false;  // finishes on the runtime clock (virtual), not by the mixer
    double endsAt = 0;        // clock ms, when clockTimed and finite
    bool endless = false;
    std::uint64_t order = 0;  // start order, to finish ties in order of starting
    std::function<void()> onFinish;
  };

  static void channelFinished(int channel);  // mixer callback: any thread
  void mixerFinished(int channel, std::uint32_t generation);
  void finish(int channel);
  void release(int channel);
  const Voice* find(SoundChannel ch) const;
  bool openDriver(const Options& options);
  double chunkMs(const Mix_Chunk* chunk) const;

  bool m_open = false;
  unsigned m_pump = 0;  // runtime::Runtime::PumpId
  std::string m_driver;
  SoundLibrary m_library{defaultSoundDir()};
  std::vector<Voice> m_voices;
  // Per channel, the generation the mixer callback reports; written before each start.
  std::unique_ptr<std::atomic<std::uint32_t>[]> m_started;
  int m_startedCount = 0;              // fixed while the device is open, read by the callback
  std::uint32_t m_nextGeneration = 1;  // never reset: notices from before a reopen stay stale
  std::uint64_t m_nextOrder = 0;
  int m_frequency = 44100;
  int m_outChannels = 2;
  int m_bytesPerSample = 2;
  std::string m_lastError;
};

}  // namespace platform
