#pragma once
#include <map>
#include <memory>
#include <string>

namespace game {

// The one place that plays sound: the background music loop, effects by name, one
// shared volume and one on/off switch over everything.
class MusicController {
 public:
  static constexpr int kEndless = -1;
  static MusicController& getInstance();

  bool isRunning() const { return m_isRunning; }
  // The first write, on or off, starts the background music.
  void setIsRunning(bool on);
  double soundVolume() const { return m_soundVolume; }
  // The volume chosen with the slider; what an unmute comes back to.
  void setBgSoundVolume(double volume);

  // A repeat count of 0 or 1 plays once; -1 plays (practically) forever.
  void playSound(const std::string& name, int repeatCount = kEndless);
  void play(const std::string& name, int repeatCount = kEndless) { playSound(name, repeatCount); }
  void playKeySound(const std::string& name, const std::string& key, int repeatCount = kEndless);
  void stopSound(const std::string& key);
  void stop(const std::string& key) { stopSound(key); }
  void setSoundVolume(const std::string& key, double volume);
  // -1 when the key is not in the table.
  double getSoundVolume(const std::string& key) const;
  bool isActive(const std::string& key) const { return m_channels.count(key) > 0; }
  // The channel stored under the key (its number, or -1 when the key is not in the table).
  int getSoundChannel(const std::string& key) const {
    auto it = m_channels.find(key);
    return it == m_channels.end() ? -1 : it->second.first;
  }
  void stopAllSound();
  // 0 mutes (remembering the switch), 1 unmutes when the remembered switch was on, back
  // to the volume last chosen (`--unmute-volume full`: to full volume).
  void muteSound(int value);

  bool hasBackgroundChannel() const { return m_bgChannel >= 0; }
  double backgroundVolume() const;
  bool previousSoundState() const { return m_previousSoundState; }
  // Test support: back to the state of a new controller.
  void resetForTest();

 private:
  MusicController();
  bool start(const std::string& name, const std::string& key, int repeatCount);
  double effectiveVolume() const { return m_isRunning ? m_soundVolume : 0.0; }
  // Sets the shared volume in force without changing the one chosen.
  void applyVolume(double volume);

  bool m_isRunning = true;
  double m_soundVolume = 1.0;
  double m_chosenVolume = 1.0;
  bool m_previousSoundState = false;
  bool m_hasBackground = false;
  int m_bgChannel = -1;
  // key -> (channel, generation); a finish notice names both so a reused channel number
  // is never taken for an old sound.
  std::map<std::string, std::pair<int, unsigned long>> m_channels;
};

}  // namespace game
