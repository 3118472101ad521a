#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/audio/AudioService.h"

namespace platform {

// The channels of an audio implementation and the sound on each: what the handles,
// volumes and finish handlers of every implementation share.
class Voices {
 public:
  struct Voice {
    bool active = false;
    std::uint32_t generation = 0;
    std::string name;
    double volume = 1;
    bool endless = false;
    double endsAt = 0;        // clock ms, for implementations that end sounds on the clock
    std::uint64_t order = 0;  // start order, to finish ties in order of starting
    std::function<void()> onFinish;
  };

  // `count` free channels (none playing).
  void assign(int count) { m_voices.assign(static_cast<std::size_t>(count < 0 ? 0 : count), Voice{}); }
  void freeAll();
  int count() const { return static_cast<int>(m_voices.size()); }
  // The first free channel, or -1 (with `error` saying so for `name`).
  int freeChannel(const std::string& name, std::string& error) const;
  // A generation never handed out before in this process, so that notices of an
  // earlier run of the service, or of another one, can never match.
  static std::uint32_t newGeneration();
  // Puts a sound on the channel; returns its handle.
  SoundChannel occupy(int channel, std::uint32_t generation, const std::string& name, double volume, bool endless);
  // The voice of a handle still playing, or null.
  const Voice* find(SoundChannel ch) const;
  Voice* find(SoundChannel ch);
  Voice& at(int channel) { return m_voices[static_cast<std::size_t>(channel)]; }
  // Frees the channel and returns its finish handler (to run after freeing it, so the
  // handler may start a sound on this very channel).
  std::function<void()> release(int channel);
  int playingCount() const;

  void setFinish(SoundChannel ch, std::function<void()> handler) {
    if (Voice* v = find(ch)) v->onFinish = std::move(handler);
  }
  double volume(SoundChannel ch) const {
    const Voice* v = find(ch);
    return v ? v->volume : -1;
  }

 private:
  std::vector<Voice> m_voices;
  std::uint64_t m_nextOrder = 0;
};

// The members every implementation answers from its channel table alike.
class VoicedAudio : public AudioService {
 public:
  int channelCount() const override { return m_voices.count(); }
  void onFinish(SoundChannel ch, std::function<void()> handler) override { m_voices.setFinish(ch, std::move(handler)); }
  bool isPlaying(SoundChannel ch) const override { return m_voices.find(ch) != nullptr; }
  double volume(SoundChannel ch) const override { return m_voices.volume(ch); }
  int playingCount() const override { return m_voices.playingCount(); }
  const std::string& lastError() const override { return m_lastError; }

 protected:
  Voices m_voices;
  std::string m_lastError;
};

}  // namespace platform
