#include "game/promo/StorageInstalledGames.h"

#include <algorithm>

#include "platform/files/LocalFiles.h"
#include "platform/store/LocalStore.h"
#include "runtime/trace/Trace.h"

namespace game {

namespace {

platform::Place placeOf(int place) {
  if (place == StorageInstalledGames::DIR_DOC) return platform::Place::Documents;
  if (place == StorageInstalledGames::DIR_USER) return platform::Place::Home;
  return platform::Place::App;
}

platform::LocalFile fileIn(int place, const char* name = StorageInstalledGames::FILE_NAME) {
  return platform::LocalFile::in(placeOf(place), std::string(StorageInstalledGames::DIRECTORY) + "/" + name);
}

// Whether the shared documents folder takes files: "support.tss", empty, in the list's
// folder there.
bool documentsWritable() {
  return static_cast<bool>(platform::touchLocalFile(fileIn(StorageInstalledGames::DIR_DOC, "support.tss")));
}

}  // namespace

StorageInstalledGames::StorageInstalledGames(const std::string& gameKey) {
  m_external = documentsWritable();
  for (int place : {DIR_APP, DIR_DOC, DIR_USER}) {
    std::string text;
    if (readPlace(place, text)) merge(text);
  }
  const nlohmann::json stored = platform::LocalStore::open(DIRECTORY)->get("list");
  if (stored.is_string()) merge(stored.get<std::string>());
  if (std::find(m_keys.begin(), m_keys.end(), gameKey) == m_keys.end()) {
    m_keys.push_back(gameKey);
    save();
  }
}

std::string StorageInstalledGames::istalledGames() const {
  std::string out;
  for (const auto& k : m_keys) out += (out.empty() ? "" : ",") + k;
  return out;
}

void StorageInstalledGames::merge(const std::string& text) {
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
    if (it->size() >= 3 && std::find(m_keys.begin(), m_keys.end(), *it) == m_keys.end()) m_keys.push_back(*it);
  }
}

bool StorageInstalledGames::readPlace(int place, std::string& text) const {
  text.clear();
  if (place != DIR_APP && !m_external) return false;
  const auto read = platform::readLocalUtfString(fileIn(place));
  if (read.outcome == platform::LocalRead::Outcome::Absent) return true;
  text = read.bytes;
  return static_cast<bool>(read);
}

void StorageInstalledGames::save() {
  const std::string text = istalledGames();
  for (int place : {DIR_APP, DIR_DOC, DIR_USER}) {
    if (place != DIR_APP && !m_external) continue;
    if (!platform::writeLocalUtfString(fileIn(place), text))
      runtime::trace("[Quorvel] ERROR in StorageInstalledGames function saveStringFile");
  }
  auto store = platform::LocalStore::open(DIRECTORY);
  (void)store->set("list", text);
}

}  // namespace game
