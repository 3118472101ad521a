#pragma once
#include <map>
#include <string>

#include "platform/audio/AudioService.h"
#include "platform/audio/impl/Voices.h"

namespace platform {

// Sound without a device, for headless runs and tests: nothing is heard and no audio
// driver is opened, but every sound takes its channel for as long as it would play. A
// sound ends at its start time plus its length times its repeats on the runtime clock
// (the virtual one, headless); pump() delivers the notice in the first frame at or after
// that time, sounds ending together in the order they started. So finish notices come at
// the same frame on every run. Each sound started is traced as "[audio] play NAME", so a
// script can wait for what a player would hear.
//
// Lengths are read from the sound files (WAV, what the build makes; an OGG sound is
// reported as not decodable here).
class SilentAudio final : public VoicedAudio {
 public:
  SilentAudio() = default;
  ~SilentAudio() override;
  SilentAudio(const SilentAudio&) = delete;
  SilentAudio& operator=(const SilentAudio&) = delete;

  bool open(const Options& options = {}) override;
  void close() override;
  bool isOpen() const override { return m_open; }

  void setSoundDir(const std::string& dir) override;
  const std::string& soundDir() const override { return m_dir; }
  double soundLength(const std::string& name) override;

  void setVolume(SoundChannel ch, double volume) override;
  void stop(SoundChannel ch) override;
  void stopAll() override { m_voices.freeAll(); }
  void pump() override;

 protected:
  SoundChannel start(const std::string& name, int repeatCount, double volume) override;

 private:
  bool m_open = false;
  unsigned m_pump = 0;  // runtime::Runtime::PumpId
  std::string m_dir = defaultSoundDir();
  std::map<std::string, double> m_lengths;  // ms, by name, as read
};

}  // namespace platform
