#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/promo/QuorvelAnswers.h"
#include "runtime/display/BitmapData.h"

namespace game {

// One entry of the more-games catalogue: the server's fields and the state of its icon.
class GameInfo : public CatalogueGame {
 public:
  GameInfo() = default;
  explicit GameInfo(const CatalogueGame& g) : CatalogueGame(g) {}

  bool icon_loaded = false;
  runtime::BitmapDataPtr icon_bmp;
  int icon_load_try = 0;
  int icon_load_timer = 0;

  // "<campaign_id>_<id_game>".
  std::string key() const;
  // The cached form: the server's fields, icon_loaded true and the rest fresh.
  nlohmann::json toJson() const;
  // From a cached object; false when it is not one the cache could have written.
  static bool fromJson(const nlohmann::json& j, GameInfo& out);
  // Whether version stamp a is newer than b, digit by digit.
  static bool newer(const std::string& a, const std::string& b);
};

// The catalogue cache's files, read from bytes another app may have written: the list
// file's text gives the entry keys (at most 2000, each "<campaign>_<game>" with two whole
// numbers); an info file's text gives an entry whose key must be the one it was read for.
inline constexpr std::size_t kMaxCachedEntries = 2000;
std::vector<std::string> cachedListKeys(const std::string& listText);
bool parseEntryKey(const std::string& key, int& campaignId, int& gameId);
bool readCachedEntry(const std::string& infoText, const std::string& key, GameInfo& out);

}  // namespace game
