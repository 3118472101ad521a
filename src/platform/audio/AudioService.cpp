#include "platform/audio/AudioService.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "runtime/core/EventLoop.h"
#include "runtime/core/Runtime.h"
#include "runtime/time/Clock.h"

#ifndef CARWASH_SOUND_DIR
#define CARWASH_SOUND_DIR "sounds"
#endif

static_assert(std::is_same_v<runtime::Runtime::PumpId, unsigned>);

namespace platform {

AudioService& AudioService::instance() {
  static AudioService service;
  return service;
}

// At exit the runtime may already be gone: only the device is closed.
AudioService::~AudioService() {
  m_pump = 0;
  close();
}

std::string AudioService::defaultSoundDir() { return CARWASH_SOUND_DIR; }

bool AudioService::openDriver(const Options& options) {
  const bool dummyFirst = options.dummyDriver;
  for (int attempt = dummyFirst ? 1 : 0; attempt < 2; ++attempt) {
    if (attempt == 1) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
      if (Mix_OpenAudio(options.frequency, AUDIO_S16SYS, 2, 1024) == 0) return true;
      m_lastError = std::string("cannot open audio: ") + Mix_GetError();
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
    } else {
      m_lastError = std::string("cannot start audio: ") + SDL_GetError();
    }
  }
  return false;
}

bool AudioService::open(const Options& options) {
  if (m_open) close();
  m_library.setDir(options.soundDir.empty() ? defaultSoundDir() : options.soundDir);
  if (!openDriver(options)) return false;
  const char* drv = SDL_GetCurrentAudioDriver();
  m_driver = drv ? drv : "";
  Uint16 format = AUDIO_S16SYS;
  if (Mix_QuerySpec(&m_frequency, &format, &m_outChannels) == 0) {
    m_lastError = std::string("cannot read the audio format: ") + Mix_GetError();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  m_bytesPerSample = SDL_AUDIO_BITSIZE(format) / 8;
  const int n = std::max(1, options.channels);
  m_started = std::make_unique<std::atomic<std::uint32_t>[]>(static_cast<std::size_t>(n));
  m_startedCount = n;
  m_voices.assign(static_cast<std::size_t>(n), Voice{});
  Mix_AllocateChannels(n);
  Mix_ChannelFinished(&AudioService::channelFinished);
  m_pump = runtime::Runtime::instance().addPump([] { instance().pump(); });
  m_open = true;
  return true;
}

void AudioService::close() {
  if (!m_open) return;
  if (m_pump) runtime::Runtime::instance().removePump(m_pump);
  m_pump = 0;
  for (auto& v : m_voices) v = Voice{};
  Mix_ChannelFinished(nullptr);  // stopped sounds have no notice
  Mix_HaltChannel(-1);
  m_library.clear();
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  SDL_ResetHint(SDL_HINT_AUDIODRIVER);
  m_voices.clear();
  m_started.reset();
  m_startedCount = 0;
  m_open = false;
  m_driver.clear();
}

void AudioService::setSoundDir(const std::string& dir) {
  if (m_open) {
    for (auto& v : m_voices) v = Voice{};
    Mix_HaltChannel(-1);
  }
  m_library.setDir(dir);
}

bool AudioService::hasSound(const std::string& name) { return soundLength(name) >= 0; }

double AudioService::chunkMs(const Mix_Chunk* chunk) const {
  const double frames = static_cast<double>(chunk->alen) / (m_bytesPerSample * m_outChannels);
  return frames * 1000.0 / m_frequency;
}

double AudioService::soundLength(const std::string& name) {
  if (!m_open && !open()) return -1;
  std::string error;
  Mix_Chunk* chunk = m_library.get(name, error);
  if (!chunk) {
    m_lastError = error;
    return -1;
  }
  return chunkMs(chunk);
}

SoundChannel AudioService::play(const std::string& name, int repeatCount, double volume) {
  if (!m_open && !open()) return {};
  std::string error;
  Mix_Chunk* chunk = m_library.get(name, error);
  if (!chunk) {
    m_lastError = error;
    return {};
  }
  auto freeVoice = std::find_if(m_voices.begin(), m_voices.end(), [](const Voice& v) { return !v.active; });
  if (freeVoice == m_voices.end()) {
    m_lastError = "no free channel for \"" + name + "\"";
    return {};
  }
  const int ch = static_cast<int>(freeVoice - m_voices.begin());
  // The channel may still be sounding after a clock-timed sound ended early on the
  // clock; its halt notice carries the old generation and is dropped.
  if (Mix_Playing(ch)) Mix_HaltChannel(ch);
  const std::uint32_t generation = m_nextGeneration++;
  if (m_nextGeneration == 0) m_nextGeneration = 1;
  m_started[static_cast<std::size_t>(ch)].store(generation);

  const bool endless = repeatCount < 0;
  const int plays = std::max(1, repeatCount);
  Mix_Volume(ch, static_cast<int>(std::lround(std::clamp(volume, 0.0, 1.0) * MIX_MAX_VOLUME)));
  if (Mix_PlayChannel(ch, chunk, endless ? -1 : plays - 1) < 0) {
    m_lastError = "cannot play \"" + name + "\": " + Mix_GetError();
    return {};
  }
  Voice& v = *freeVoice;
  v = Voice{};
  v.active = true;
  v.generation = generation;
  v.name = name;
  v.volume = std::clamp(volume, 0.0, 1.0);
  v.endless = endless;
  v.order = m_nextOrder++;
  const auto& clock = runtime::Clock::instance();
  v.clockTimed = clock.isVirtual();
  if (v.clockTimed && !endless) v.endsAt = clock.now() + chunkMs(chunk) * plays;
  return {ch, generation};
}

const AudioService::Voice* AudioService::find(SoundChannel ch) const {
  if (ch.channel < 0 || ch.channel >= static_cast<int>(m_voices.size())) return nullptr;
  const Voice& v = m_voices[static_cast<std::size_t>(ch.channel)];
  return v.active && v.generation == ch.generation ? &v : nullptr;
}

void AudioService::onFinish(SoundChannel ch, std::function<void()> handler) {
  if (find(ch)) m_voices[static_cast<std::size_t>(ch.channel)].onFinish = std::move(handler);
}

bool AudioService::isPlaying(SoundChannel ch) const { return find(ch) != nullptr; }

void AudioService::setVolume(SoundChannel ch, double volume) {
  if (!find(ch)) return;
  const double v = std::clamp(volume, 0.0, 1.0);
  m_voices[static_cast<std::size_t>(ch.channel)].volume = v;
  Mix_Volume(ch.channel, static_cast<int>(std::lround(v * MIX_MAX_VOLUME)));
}

double AudioService::volume(SoundChannel ch) const {
  const Voice* v = find(ch);
  return v ? v->volume : -1;
}

void AudioService::release(int channel) {
  m_voices[static_cast<std::size_t>(channel)] = Voice{};
  if (Mix_Playing(channel)) Mix_HaltChannel(channel);
}

void AudioService::stop(SoundChannel ch) {
  if (find(ch)) release(ch.channel);
}

void AudioService::stopAll() {
  for (int ch = 0; ch < static_cast<int>(m_voices.size()); ++ch)
    if (m_voices[static_cast<std::size_t>(ch)].active) release(ch);
}

int AudioService::playingCount() const {
  return static_cast<int>(std::count_if(m_voices.begin(), m_voices.end(), [](const Voice& v) { return v.active; }));
}

void AudioService::finish(int channel) {
  auto handler = std::move(m_voices[static_cast<std::size_t>(channel)].onFinish);
  release(channel);  // first, so the handler may start a sound on this very channel
  if (handler) handler();
}

void AudioService::channelFinished(int channel) {
  AudioService& self = instance();
  if (!self.m_started || channel < 0 || channel >= self.m_startedCount) return;
  const std::uint32_t generation = self.m_started[static_cast<std::size_t>(channel)].load();
  runtime::EventLoop::instance().post([channel, generation] { instance().mixerFinished(channel, generation); });
}

void AudioService::mixerFinished(int channel, std::uint32_t generation) {
  if (channel < 0 || channel >= static_cast<int>(m_voices.size())) return;
  const Voice& v = m_voices[static_cast<std::size_t>(channel)];
  if (!v.active || v.generation != generation) return;  // stopped, or the channel was reused
  if (v.clockTimed) return;                             // the clock decides; the channel stays this sound's until then
  finish(channel);
}

void AudioService::pump() {
  if (!m_open) return;
  const double now = runtime::Clock::instance().now();
  struct Due {
    double endsAt;
    std::uint64_t order;
    int channel;
    std::uint32_t generation;
  };
  std::vector<Due> due;
  for (int ch = 0; ch < static_cast<int>(m_voices.size()); ++ch) {
    const Voice& v = m_voices[static_cast<std::size_t>(ch)];
    if (v.active && v.clockTimed && !v.endless && v.endsAt <= now) due.push_back({v.endsAt, v.order, ch, v.generation});
  }
  std::sort(due.begin(), due.end(),
            [](const Due& a, const Due& b) { return a.endsAt != b.endsAt ? a.endsAt < b.endsAt : a.order < b.order; });
  // A handler may stop or start sounds; each due sound is checked again before it ends.
  for (const Due& d : due)
    if (find({d.channel, d.generation})) finish(d.channel);
}

}  // namespace platform
