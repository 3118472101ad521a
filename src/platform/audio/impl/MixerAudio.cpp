/*
 * Plays sounds through SDL_mixer, with its state kept on the event thread while sounds end on the
 * mixer's side. Opening has two halves: openDevice() starts the driver, on a worker thread if
 * asked, and takeDevice() then adopts it. A started sound's generation goes into m_started for the
 * mixer's callback and into m_voices for lookups. The callback posts channel and generation to the
 * event loop, and mixerFinished() runs the handler only if they still match a voice, so freeing a
 * voice is enough to drop its late notice.
 */
#include "platform/audio/impl/MixerAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/impl/MixerLibrary.h"
#include "runtime/core/EventLoop.h"

namespace platform {

std::atomic<MixerAudio*> MixerAudio::s_open{nullptr};

namespace {

// The mixer's functions once a device has opened (which loaded them).
const MixerLibrary& mix() { return *MixerLibrary::loaded(); }

}  // namespace

MixerAudio::~MixerAudio() { close(); }

struct MixerAudio::Opening {
  Options options;
  std::thread thread;
  bool ok = false;
  std::string error;
};

// Touches no member, which is what lets the worker thread run it. A failed mixer open also gives
// back the SDL audio subsystem, so a second try starts from the same state.
bool MixerAudio::openDevice(const Options& options, std::string& error) {
  const MixerLibrary* mixer = MixerLibrary::get(error);
  if (!mixer) {
    error = "cannot open audio: " + error;
    return false;
  }
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = std::string("cannot start audio: ") + SDL_GetError();
    return false;
  }
  if (mixer->openAudio(options.frequency, AUDIO_S16SYS, 2, 1024) != 0) {
    error = std::string("cannot open audio: ") + Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  return true;
}

// Reads back the format the mixer really opened with, since chunkMs() divides by it. If that
// fails, the device is closed again and m_open stays false.
bool MixerAudio::takeDevice(const Options& options) {
  const char* drv = SDL_GetCurrentAudioDriver();
  m_driver = drv ? drv : "";
  Uint16 format = AUDIO_S16SYS;
  if (mix().querySpec(&m_frequency, &format, &m_outChannels) == 0) {
    m_lastError = std::string("cannot read the audio format: ") + Mix_GetError();
    mix().closeAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  m_bytesPerSample = SDL_AUDIO_BITSIZE(format) / 8;
  const int n = std::max(1, options.channels);
  m_started = std::make_unique<std::atomic<std::uint32_t>[]>(static_cast<std::size_t>(n));
  m_startedCount = n;
  m_voices.assign(n);
  mix().allocateChannels(n);
  // The callback reads s_open, m_started and m_startedCount, so they are set before it is
  // registered.
  s_open = this;
  mix().channelFinished(&MixerAudio::channelFinished);
  m_open = true;
  return true;
}

bool MixerAudio::open(const Options& options) {
  if (m_opening) finishOpening();
  if (m_open) close();
  m_library.setDir(options.soundDir.empty() ? defaultSoundDir() : options.soundDir);
  if (!openDevice(options, m_lastError)) {
    // Without a device of its own, SDL's dummy driver keeps the timing.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    if (!openDevice(options, m_lastError)) return false;
  }
  return takeDevice(options);
}

void MixerAudio::openInBackground(const Options& options) {
  if (m_opening) finishOpening();
  if (m_open) close();
  m_library.setDir(options.soundDir.empty() ? defaultSoundDir() : options.soundDir);
  auto opening = std::make_shared<Opening>();
  opening->options = options;
  // The thread gets a plain pointer and a weak one, so it does not own the Opening.
  // finishOpening() keeps it alive until the join; a posted answer that comes later finds the weak
  // pointer expired and does not touch this object.
  std::weak_ptr<Opening> asked = opening;
  m_opening = opening;
  opening->thread = std::thread([raw = opening.get(), asked, this] {
    raw->ok = openDevice(raw->options, raw->error);
    // The answer is taken on the event thread, unless it was waited for meanwhile.
    runtime::EventLoop::instance().post([asked, this] {
      if (auto o = asked.lock(); o && o == m_opening) finishOpening();
    });
  });
}

void MixerAudio::finishOpening() {
  // Taking the pointer out first makes a second call return at once. The join must come before ok
  // and error are read, because the worker writes them.
  std::shared_ptr<Opening> o = std::move(m_opening);
  if (!o) return;
  if (o->thread.joinable()) o->thread.join();
  if (o->ok) {
    takeDevice(o->options);
    return;
  }
  m_lastError = o->error;
  // The dummy driver opens at once: here, with its hint set on the event thread.
  SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
  if (openDevice(o->options, m_lastError)) takeDevice(o->options);
}

// The order matters: voices go first so no handler is left, the callback is removed before the
// halt, and chunks are freed once nothing plays them but before the mixer closes. Resetting the
// hint lets the next open try the real driver again after a fall back to the dummy one.
void MixerAudio::close() {
  if (m_opening) finishOpening();
  if (!m_open) return;
  m_voices.freeAll();
  mix().channelFinished(nullptr);  // stopped sounds have no notice
  mix().haltChannel(-1);
  s_open = nullptr;
  m_library.clear();
  mix().closeAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  SDL_ResetHint(SDL_HINT_AUDIODRIVER);
  m_voices.assign(0);
  m_started.reset();
  m_startedCount = 0;
  m_open = false;
  m_driver.clear();
}

void MixerAudio::setSoundDir(const std::string& dir) {
  if (m_open) {
    m_voices.freeAll();
    mix().haltChannel(-1);
  }
  m_library.setDir(dir);
}

// Bytes to frames to milliseconds: 176400 bytes of 16-bit stereo are 176400 / (2 * 2) = 44100
// frames, which at 44100 Hz last 1000 ms.
double MixerAudio::chunkMs(const Mix_Chunk* chunk) const {
  const double frames = static_cast<double>(chunk->alen) / (m_bytesPerSample * m_outChannels);
  return frames * 1000.0 / m_frequency;
}

MixerAudio::Options MixerAudio::lazyOptions() const {
  Options o;
  o.soundDir = m_library.dir();
  return o;
}

double MixerAudio::soundLength(const std::string& name) {
  if (m_opening) finishOpening();
  if (!m_open && !open(lazyOptions())) return -1;
  std::string error;
  Mix_Chunk* chunk = m_library.get(name, error);
  if (!chunk) {
    m_lastError = error;
    return -1;
  }
  return chunkMs(chunk);
}

SoundChannel MixerAudio::start(const std::string& name, int repeatCount, double volume) {
  if (m_opening) finishOpening();
  if (!m_open && !open(lazyOptions())) return {};
  std::string error;
  Mix_Chunk* chunk = m_library.get(name, error);
  const int ch = chunk ? m_voices.freeChannel(name, error) : -1;
  if (ch < 0) {
    m_lastError = error;
    return {};
  }
  // A channel freed by stop() may still be sounding; its halt notice carries the old
  // generation and is dropped.
  if (mix().playing(ch)) mix().haltChannel(ch);
  const std::uint32_t generation = Voices::newGeneration();
  // Stored after the halt above, so that halt reports the old generation, and before playing,
  // because a very short sound may end on the audio thread before this method returns.
  m_started[static_cast<std::size_t>(ch)].store(generation);

  const bool endless = repeatCount < 0;
  // The mixer counts extra loops, not plays: a repeatCount of 3 passes 2, both 0 and 1 pass 0, and
  // a negative count passes -1, which loops until halted.
  const int plays = std::max(1, repeatCount);
  mix().volume(ch, static_cast<int>(std::lround(std::clamp(volume, 0.0, 1.0) * MIX_MAX_VOLUME)));
  if (mix().playChannel(ch, chunk, endless ? -1 : plays - 1) < 0) {
    m_lastError = "cannot play \"" + name + "\": " + Mix_GetError();
    return {};
  }
  // The voice is taken only once the mixer has accepted the sound, so a failed start leaves the
  // channel free.
  return m_voices.occupy(ch, generation, name, volume, endless);
}

void MixerAudio::setVolume(SoundChannel ch, double volume) {
  Voices::Voice* v = m_voices.find(ch);
  if (!v) return;
  v->volume = std::clamp(volume, 0.0, 1.0);
  mix().volume(ch.channel, static_cast<int>(std::lround(v->volume * MIX_MAX_VOLUME)));
}

// Frees the voice before halting, so the notice the halt causes finds no match. The returned
// finish handler is dropped, which is why a stopped sound gives no notice.
void MixerAudio::release(int channel) {
  m_voices.release(channel);
  if (mix().playing(channel)) mix().haltChannel(channel);
}

void MixerAudio::stop(SoundChannel ch) {
  if (m_voices.find(ch)) release(ch.channel);
}

void MixerAudio::stopAll() {
  for (int ch = 0; ch < m_voices.count(); ++ch)
    if (m_voices.at(ch).active) release(ch);
}

// May run on the audio thread, so it leaves m_voices alone and only reads the generation and posts
// it.
void MixerAudio::channelFinished(int channel) {
  MixerAudio* self = s_open;
  if (!self || !self->m_started || channel < 0 || channel >= self->m_startedCount) return;
  const std::uint32_t generation = self->m_started[static_cast<std::size_t>(channel)].load();
  // Looked up again on the event thread: the service may have closed meanwhile.
  runtime::EventLoop::instance().post([channel, generation] {
    if (MixerAudio* open = s_open) open->mixerFinished(channel, generation);
  });
}

void MixerAudio::mixerFinished(int channel, std::uint32_t generation) {
  if (!m_voices.find({channel, generation})) return;  // stopped, or the channel was reused
  // The channel is already free when the handler runs, so the handler can start another sound on
  // it.
  if (auto handler = m_voices.release(channel)) handler();
}

}  // namespace platform
