/*
 * Moves an older cache over file by file, using its list to find the entries. The marker and the
 * check for an existing list keep a later start from overwriting newer data.
 */
#include "game/promo/OldCatalogue.h"

#include "game/promo/GameInfo.h"
#include "platform/files/LocalFiles.h"
#include "platform/files/OldPlaces.h"

namespace game {
namespace {

constexpr const char* kMark = "catalogue";

// Copies one file; false when the old one is not there or not a file of its kind.
bool copy(const platform::LocalFile& from, const platform::LocalFile& to, platform::FileKind kind) {
  const auto read = platform::readLocalFile(from, kind);
  return read && platform::writeLocalFile(to, kind, read.bytes);
}

}  // namespace

void takeOldCatalogue(const std::string& folder, const std::string& gameKey) {
  if (platform::oldPlacesRead(kMark)) return;
  const std::string list = folder + "/list_" + gameKey + ".jsn";
  auto now = [](const std::string& relative) { return platform::LocalFile::in(platform::Place::Cache, relative); };
  // Only an absent list starts the copy; one that is there but cannot be read does not.
  if (platform::readLocalFile(now(list), platform::FileKind::UtfString).outcome ==
      platform::LocalRead::Outcome::Absent) {
    for (auto old : {platform::Place::OldDocuments, platform::Place::App}) {
      const auto in = [old](const std::string& relative) { return platform::LocalFile::in(old, relative); };
      const auto keys = platform::readLocalUtfString(in(list));
      // The first place with a readable list is used and the other is not looked at.
      if (!keys) continue;
      for (const std::string& key : cachedListKeys(keys.bytes)) {
        int campaignId = 0, gameId = 0;
        if (!parseEntryKey(key, campaignId, gameId)) continue;
        const std::string entry = folder + "/" + std::to_string(campaignId) + "/" + std::to_string(gameId) + "/";
        // An icon is of use only with its info file, so it is copied after that succeeds.
        if (copy(in(entry + "info.jsn"), now(entry + "info.jsn"), platform::FileKind::UtfString))
          copy(in(entry + "ico.ibm"), now(entry + "ico.ibm"), platform::FileKind::CachedPicture);
      }
      // The list goes last: if the copying is cut short, it is still absent and the next start
      // begins again.
      copy(in(list), now(list), platform::FileKind::UtfString);
      break;
    }
  }
  (void)platform::markOldPlacesRead(kMark);
}

}  // namespace game
