/*
 * Keeps one slot per channel and matches handles against it. A slot is free when inactive;
 * occupy() fills it, and release() or freeAll() resets it, after which old handles no longer
 * match.
 */
#include "platform/audio/impl/Voices.h"

#include <algorithm>
#include <atomic>
#include <utility>

namespace platform {

// Drops the finish handlers without running them; the number of channels stays.
void Voices::freeAll() {
  for (Voice& v : m_voices) v = Voice{};
}

// Reserves nothing: the channel stays free until occupy() is called.
int Voices::freeChannel(const std::string& name, std::string& error) const {
  auto it = std::find_if(m_voices.begin(), m_voices.end(), [](const Voice& v) { return !v.active; });
  if (it != m_voices.end()) return static_cast<int>(it - m_voices.begin());
  error = "no free channel for \"" + name + "\"";
  return -1;
}

std::uint32_t Voices::newGeneration() {
  static std::atomic<std::uint32_t> next{1};
  std::uint32_t g = next++;
  // The counter can wrap round to 0, which empty voices and default handles carry, so that value
  // is skipped.
  if (g == 0) g = next++;  // 0 is no sound's
  return g;
}

SoundChannel Voices::occupy(int channel, std::uint32_t generation, const std::string& name, double volume,
                            bool endless) {
  Voice& v = at(channel);
  v = Voice{};
  v.active = true;
  v.generation = generation;
  v.name = name;
  v.volume = std::clamp(volume, 0.0, 1.0);
  v.endless = endless;
  v.order = m_nextOrder++;
  return {channel, generation};
}

const Voices::Voice* Voices::find(SoundChannel ch) const {
  // A handle may outlive a larger table, so its channel is checked before indexing.
  if (ch.channel < 0 || ch.channel >= count()) return nullptr;
  const Voice& v = m_voices[static_cast<std::size_t>(ch.channel)];
  return v.active && v.generation == ch.generation ? &v : nullptr;
}

// Without as_const this would call itself rather than the const overload.
Voices::Voice* Voices::find(SoundChannel ch) { return const_cast<Voice*>(std::as_const(*this).find(ch)); }

std::function<void()> Voices::release(int channel) {
  // The handler is moved out first, because resetting the slot would destroy it.
  auto handler = std::move(at(channel).onFinish);
  at(channel) = Voice{};
  return handler;
}

int Voices::playingCount() const {
  return static_cast<int>(std::count_if(m_voices.begin(), m_voices.end(), [](const Voice& v) { return v.active; }));
}

}  // namespace platform
