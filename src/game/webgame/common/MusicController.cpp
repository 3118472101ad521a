/*
 * Plays the background loop and named effects through the audio service, with a table from each
 * key to the channel and generation of the sound last started under it. The on/off switch silences
 * without stopping: while it is off, sounds still start and enter the table, at volume 0. The
 * background handle is kept outside the table, so stopAllSound leaves the music playing.
 */
#include "game/webgame/common/MusicController.h"

#include "platform/audio/AudioService.h"
#include "platform/settings/Settings.h"
#include "runtime/trace/Trace.h"

namespace game {

namespace {

constexpr const char* kBackground = "bgAudio";
constexpr int kBackgroundRepeats = 9999;
constexpr int kMaxRepeats = 2147483647;

platform::AudioService& audio() { return platform::AudioService::instance(); }

// Handles in the table keep the channel and its generation.
platform::SoundChannel handle(const std::pair<int, unsigned long>& entry) {
  return {entry.first, static_cast<std::uint32_t>(entry.second)};
}

platform::SoundChannel g_background;

}  // namespace

MusicController& MusicController::getInstance() {
  static MusicController controller;
  return controller;
}

MusicController::MusicController() { m_hasBackground = audio().hasSound(kBackground); }

void MusicController::resetForTest() {
  stopAllSound();
  audio().stop(g_background);
  g_background = {};
  m_bgChannel = -1;
  m_isRunning = true;
  m_soundVolume = 1.0;
  m_chosenVolume = 1.0;
  m_previousSoundState = false;
  m_hasBackground = audio().hasSound(kBackground);
}

double MusicController::backgroundVolume() const { return audio().volume(g_background); }

void MusicController::setIsRunning(bool on) {
  if (!m_hasBackground) return;
  m_isRunning = on;
  // The loop is started even when the switch is being turned off, at volume 0; turning it on later
  // then only has to raise the volume.
  if (m_bgChannel < 0) {
    g_background = audio().play(kBackground, kBackgroundRepeats, effectiveVolume());
    m_bgChannel = g_background.channel;
  }
  audio().setVolume(g_background, effectiveVolume());
  // This puts the shared volume on every sound in the table, replacing volumes set for single keys
  // with setSoundVolume.
  for (auto& [key, entry] : m_channels) audio().setVolume(handle(entry), effectiveVolume());
}

void MusicController::setBgSoundVolume(double volume) {
  m_chosenVolume = volume;
  applyVolume(volume);
}

void MusicController::applyVolume(double volume) {
  m_soundVolume = volume;
  // With the switch off the background stays at 0; the new volume is kept in m_soundVolume and
  // takes effect at the next setIsRunning(true).
  if (m_isRunning && m_bgChannel >= 0) audio().setVolume(g_background, volume);
  for (auto& [key, entry] : m_channels) audio().setVolume(handle(entry), effectiveVolume());
}

// Returns false for an unknown name, or when the service gives no channel although some are free.
// When all channels are busy it returns true without storing an entry, so playSound traces no
// error for it.
bool MusicController::start(const std::string& name, const std::string& key, int repeatCount) {
  auto& a = audio();
  if (!a.hasSound(name)) return false;
  int count = repeatCount == kEndless ? kMaxRepeats : repeatCount;
  // The largest count plays for ever in practice; the service loops it outright.
  auto ch = a.play(name, count == kMaxRepeats ? platform::AudioService::kEndless : count, effectiveVolume());
  if (!ch.valid()) return a.playingCount() >= a.channelCount();  // all channels busy: silently unheard
  std::pair<int, unsigned long> entry{ch.channel, ch.generation};
  if (repeatCount != 0 && repeatCount != kEndless) {
    // Searches by channel and generation because the key may have passed to a newer sound. If a
    // key held (3, 7) and now holds (4, 8), the late notice for (3, 7) matches nothing and the new
    // entry survives. Capturing this is sound because the controller is a static that lives as
    // long as the program.
    a.onFinish(ch, [this, entry] {
      for (auto it = m_channels.begin(); it != m_channels.end(); ++it)
        if (it->second == entry) {
          m_channels.erase(it);
          break;
        }
    });
  }
  m_channels[key] = entry;
  a.setVolume(ch, effectiveVolume());
  return true;
}

void MusicController::playSound(const std::string& name, int repeatCount) {
  if (!start(name, name, repeatCount)) runtime::trace("soundError:" + name);
}

void MusicController::playKeySound(const std::string& name, const std::string& key, int repeatCount) {
  start(name, key.empty() ? name : key, repeatCount);
}

void MusicController::stopSound(const std::string& key) {
  auto it = m_channels.find(key);
  if (it == m_channels.end()) return;
  auto ch = handle(it->second);
  // The entry goes before the stop, with the handle copied first, so a finish notice that arrived
  // during the stop would find nothing left to erase.
  m_channels.erase(it);
  audio().stop(ch);
}

void MusicController::setSoundVolume(const std::string& key, double volume) {
  auto it = m_channels.find(key);
  if (it == m_channels.end()) return;
  // A volume asked for while the switch is off is not remembered: the sound gets 0, and turning
  // the switch on gives it the shared volume.
  audio().setVolume(handle(it->second), m_isRunning ? volume : 0.0);
}

double MusicController::getSoundVolume(const std::string& key) const {
  auto it = m_channels.find(key);
  return it == m_channels.end() ? -1 : audio().volume(handle(it->second));
}

void MusicController::stopAllSound() {
  // The table is moved out first so that the loop runs over a local copy; a finish notice erasing
  // from m_channels meanwhile cannot upset the iteration.
  auto channels = std::move(m_channels);
  m_channels.clear();
  for (auto& [key, entry] : channels) audio().stop(handle(entry));
}

void MusicController::muteSound(int value) {
  // The switch is remembered at the mute, so with it off both the mute and the later unmute do
  // nothing. With it on and the slider at 0.4, muteSound(0) applies 0 but keeps 0.4 as the chosen
  // volume, and muteSound(1) brings 0.4 back. Under "full" the chosen volume itself becomes 0 and
  // then 1.
  if (value == 0) m_previousSoundState = m_isRunning;
  if (!m_previousSoundState) return;
  // The setting "full" unmutes to full volume, wherever the slider stands.
  if (platform::Settings::instance().unmuteVolume == "full") setBgSoundVolume(value);
  else applyVolume(value == 0 ? 0.0 : m_chosenVolume);
}

}  // namespace game
