#include "game/promo/StorageInstalledGames.h"

#include <algorithm>
#include <optional>

#include "platform/files/LocalFiles.h"
#include "platform/files/OldPlaces.h"
#include "platform/store/LocalStore.h"
#include "runtime/trace/Trace.h"

namespace game {

namespace {

constexpr const char* kOldPlacesMark = "installedGames";

// On a desktop the studio's games share one folder of their own (Place::Shared) where a
// phone has two, the documents and the home folder: DIR_DOC is that folder, and DIR_USER
// has none.
std::optional<platform::Place> placeOf(int place) {
  if (place == StorageInstalledGames::DIR_APP) return platform::Place::App;
  if (place == StorageInstalledGames::DIR_DOC) return platform::Place::Shared;
  return std::nullopt;
}

platform::LocalFile fileIn(platform::Place place, const char* name = StorageInstalledGames::FILE_NAME) {
  return platform::LocalFile::in(place, std::string(StorageInstalledGames::DIRECTORY) + "/" + name);
}

// Whether the shared folder takes files: "support.tss", empty, in the list's folder there.
bool sharedWritable() {
  return static_cast<bool>(platform::touchLocalFile(fileIn(platform::Place::Shared, "support.tss")));
}

}  // namespace

StorageInstalledGames::StorageInstalledGames(const std::string& gameKey) {
  // Nothing of this run is written yet: a temporary file beside a list is a killed write's.
  for (auto place : {platform::Place::App, platform::Place::Shared}) platform::removeLeftoverTemporaries(fileIn(place));
  platform::removeLeftoverTemporaries(fileIn(platform::Place::Shared, "support.tss"));
  m_external = sharedWritable();
  for (int place : {DIR_APP, DIR_DOC, DIR_USER}) {
    std::string text;
    if (readPlace(place, text)) merge(text, gameKey);
  }
  // The lists an earlier version kept in the documents and home folders, taken once.
  const bool fromOldPlaces = !platform::oldPlacesRead(kOldPlacesMark);
  if (fromOldPlaces) {
    for (auto old : {platform::Place::OldDocuments, platform::Place::OldHome}) {
      const auto read = platform::readLocalUtfString(fileIn(old));
      if (read) merge(read.bytes, gameKey);
    }
  }
  const nlohmann::json stored = platform::LocalStore::open(DIRECTORY)->get("list");
  if (stored.is_string()) merge(stored.get<std::string>(), gameKey);
  const bool known = std::find(m_keys.begin(), m_keys.end(), gameKey) != m_keys.end();
  if (!known) m_keys.push_back(gameKey);
  // A key left out of one source may stand in another that came first.
  for (const auto& k : m_keys) m_dropped.erase(k);
  if (!m_dropped.empty())
    runtime::trace("[Quorvel] installed games: " + std::to_string(m_dropped.size()) +
                   " older keys left out (the list keeps " + std::to_string(m_keys.size()) + ", at most " +
                   std::to_string(kMaxKeys) + " keys in " + std::to_string(kMaxListBytes) + " bytes)");
  if (!known || fromOldPlaces || !m_dropped.empty()) save();
  if (fromOldPlaces) (void)platform::markOldPlacesRead(kOldPlacesMark);
}

std::string StorageInstalledGames::istalledGames() const {
  std::string out;
  for (const auto& k : m_keys) out += (out.empty() ? "" : ",") + k;
  return out;
}

void StorageInstalledGames::merge(const std::string& text, const std::string& ownKey) {
  if (text.empty()) return;
  std::vector<std::string> pieces;
  std::size_t from = 0;
  while (true) {
    const std::size_t comma = text.find(',', from);
    pieces.push_back(text.substr(from, comma == std::string::npos ? std::string::npos : comma - from));
    if (comma == std::string::npos) break;
    from = comma + 1;
  }
  // From the last piece to the first: a source's keys join in reverse order.
  for (auto it = pieces.rbegin(); it != pieces.rend(); ++it) {
    if (it->size() < 3 || std::find(m_keys.begin(), m_keys.end(), *it) != m_keys.end()) continue;
    // Room is kept for this app's own key until it is in.
    const bool ownIn = *it == ownKey || std::find(m_keys.begin(), m_keys.end(), ownKey) != m_keys.end();
    const std::size_t more = (m_keys.empty() ? 0 : 1) + it->size();
    const std::size_t reserved = ownIn ? 0 : ownKey.size() + 1;
    if (it->size() > kMaxKeyBytes || m_keys.size() + (ownIn ? 0 : 1) >= kMaxKeys ||
        m_bytes + more + reserved > kMaxListBytes) {
      m_dropped.insert(*it);
      continue;
    }
    m_keys.push_back(*it);
    m_bytes += more;
  }
}

bool StorageInstalledGames::readPlace(int place, std::string& text) const {
  text.clear();
  const auto where = placeOf(place);
  if (!where || (place != DIR_APP && !m_external)) return false;
  const auto read = platform::readLocalUtfString(fileIn(*where));
  if (read.outcome == platform::LocalRead::Outcome::Absent) return true;
  text = read.bytes;
  return static_cast<bool>(read);
}

void StorageInstalledGames::save() {
  const std::string text = istalledGames();
  for (int place : {DIR_APP, DIR_DOC, DIR_USER}) {
    const auto where = placeOf(place);
    if (!where || (place != DIR_APP && !m_external)) continue;
    if (!platform::writeLocalUtfString(fileIn(*where), text))
      runtime::trace("[Quorvel] ERROR in StorageInstalledGames function saveStringFile");
  }
  auto store = platform::LocalStore::open(DIRECTORY);
  (void)store->set("list", text);
}

}  // namespace game
