#pragma once
#include <cstddef>
#include <string>
#include <unordered_set>
#include <vector>

namespace game {

// The keys of the studio's games that have run on this device, kept in the app's own
// storage, in the folder the studio's apps share (on a phone two: the documents and the
// home folder) and in a local store. Built once at start; it reads every place, adds this
// app's key and writes the list back to every place when the key was new. The first run
// also takes the lists an earlier version kept in the documents and home folders, and
// writes the list it made.
//
// Other apps write these places too, so the list is bounded: at most kMaxKeys keys of at
// most kMaxKeyBytes each, kMaxListBytes in all with this app's key always among them.
// A source is read from its end, as its newest keys stand there: once the list is full
// the keys left over, the oldest, are dropped, traced, and the bounded list is written
// back, so that every save fits its file and every request its address.
class StorageInstalledGames {
 public:
  static constexpr const char* DIRECTORY = "quorvelinstalledList";
  static constexpr const char* FILE_NAME = "installedGames.str";
  static constexpr int DIR_APP = 0;
  static constexpr int DIR_DOC = 1;
  static constexpr int DIR_USER = 2;
  static constexpr std::size_t kMaxKeys = 100;
  static constexpr std::size_t kMaxKeyBytes = 64;
  static constexpr std::size_t kMaxListBytes = 4000;

  explicit StorageInstalledGames(const std::string& gameKey);

  // The keys joined by ",".
  std::string istalledGames() const;
  const std::vector<std::string>& keys() const { return m_keys; }
  bool externalAllowed() const { return m_external; }

 private:
  void merge(const std::string& text, const std::string& ownKey);
  bool readPlace(int place, std::string& text) const;
  void save();

  std::vector<std::string> m_keys;
  std::size_t m_bytes = 0;                    // of the keys joined by ","
  std::unordered_set<std::string> m_dropped;  // keys left out by the bound
  bool m_external = false;
};

}  // namespace game
