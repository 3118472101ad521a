/*
 * Imitates playback by arithmetic on the runtime clock. start() looks up a sound's length, takes a
 * voice and notes when it will end; pump(), registered with the runtime while the service is open,
 * later frees the voices that are due and runs their handlers. Lengths are cached by name and
 * dropped when the folder changes.
 */
#include "platform/audio/impl/SilentAudio.h"

#include <SDL.h>

#include <algorithm>
#include <type_traits>
#include <vector>

#include "platform/audio/impl/SoundLibrary.h"
#include "runtime/core/Runtime.h"
#include "runtime/time/Clock.h"
#include "runtime/trace/Trace.h"

// The header stores the pump id as a plain unsigned to avoid including the runtime; the build
// stops here if the two types drift apart.
static_assert(std::is_same_v<runtime::Runtime::PumpId, unsigned>);

namespace platform {
namespace {

// Milliseconds of a WAV file's audio, or -1 with `error` set. SDL reads WAV without an
// audio device.
double wavLength(const std::string& file, std::string& error) {
  SDL_AudioSpec spec;
  Uint8* data = nullptr;
  Uint32 bytes = 0;
  if (!SDL_LoadWAV(file.c_str(), &spec, &data, &bytes)) {
    error = "cannot decode " + file + ": " + SDL_GetError();
    return -1;
  }
  // Only the byte count is needed, so the samples are freed before the format checks and no return
  // path leaks them.
  SDL_FreeWAV(data);
  const double frameBytes = SDL_AUDIO_BITSIZE(spec.format) / 8.0 * spec.channels;
  if (frameBytes <= 0 || spec.freq <= 0) {
    error = "cannot decode " + file + ": no audio format";
    return -1;
  }
  // For example, 88200 bytes of 16-bit mono at 44100 Hz: 88200 / 2 = 44100 frames, or 1000 ms.
  return bytes / frameBytes * 1000.0 / spec.freq;
}

}  // namespace

SilentAudio::~SilentAudio() { close(); }

bool SilentAudio::open(const Options& options) {
  // Closing first removes the earlier pump, so reopening does not leave two registered.
  if (m_open) close();
  setSoundDir(options.soundDir.empty() ? defaultSoundDir() : options.soundDir);
  m_voices.assign(std::max(1, options.channels));
  m_pump = runtime::Runtime::instance().addPump([this] { pump(); });
  m_open = true;
  return true;
}

void SilentAudio::close() {
  if (!m_open) return;
  runtime::Runtime::instance().removePump(m_pump);
  m_pump = 0;
  m_voices.assign(0);
  m_lengths.clear();
  m_open = false;
}

void SilentAudio::setSoundDir(const std::string& dir) {
  m_voices.freeAll();
  m_lengths.clear();
  m_dir = dir;
}

double SilentAudio::soundLength(const std::string& name) {
  if (!m_open && !open()) return -1;
  if (auto it = m_lengths.find(name); it != m_lengths.end()) return it->second;
  std::string error;
  const std::string file = SoundLibrary::findFile(m_dir, name, error);
  double ms = -1;
  if (file.ends_with(".wav")) ms = wavLength(file, error);
  else if (!file.empty()) error = "cannot decode " + file + ": the silent audio reads WAV only";
  if (ms < 0) {
    m_lastError = error;
    return -1;
  }
  // Only successes are cached; a sound that failed is looked up again on the next call.
  m_lengths.emplace(name, ms);
  return ms;
}

SoundChannel SilentAudio::start(const std::string& name, int repeatCount, double volume) {
  const double length = soundLength(name);
  if (length < 0) return {};
  const int ch = m_voices.freeChannel(name, m_lastError);
  if (ch < 0) return {};
  const bool endless = repeatCount < 0;
  SoundChannel handle = m_voices.occupy(ch, Voices::newGeneration(), name, volume, endless);
  // A 500 ms sound started at 2000 with a repeatCount of 3 ends at 3500; with 0 or 1 it ends at
  // 2500. An endless sound keeps endsAt at 0, and pump() skips it by its flag.
  if (!endless) m_voices.at(ch).endsAt = runtime::Clock::instance().now() + length * std::max(1, repeatCount);
  runtime::trace("[audio] play " + name);
  return handle;
}

void SilentAudio::setVolume(SoundChannel ch, double volume) {
  if (Voices::Voice* v = m_voices.find(ch)) v->volume = std::clamp(volume, 0.0, 1.0);
}

void SilentAudio::stop(SoundChannel ch) {
  if (m_voices.find(ch)) m_voices.release(ch.channel);
}

void SilentAudio::pump() {
  if (!m_open) return;
  const double now = runtime::Clock::instance().now();
  struct Due {
    double endsAt;
    std::uint64_t order;
    SoundChannel handle;
  };
  // Due sounds are collected before any handler runs, because handlers may change the voices. A
  // sound started by a handler is not in this list and waits for a later pump, and a handler that
  // closes the service leaves handles that find() rejects.
  std::vector<Due> due;
  for (int ch = 0; ch < m_voices.count(); ++ch) {
    const Voices::Voice& v = m_voices.at(ch);
    if (v.active && !v.endless && v.endsAt <= now) due.push_back({v.endsAt, v.order, {ch, v.generation}});
  }
  std::sort(due.begin(), due.end(),
            [](const Due& a, const Due& b) { return a.endsAt != b.endsAt ? a.endsAt < b.endsAt : a.order < b.order; });
  // A handler may stop or start sounds; each due sound is checked again before it ends.
  for (const Due& d : due)
    if (m_voices.find(d.handle))
      if (auto handler = m_voices.release(d.handle.channel)) handler();
}

}  // namespace platform
