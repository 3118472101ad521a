/*
 * Turns a game's record into JSON and back, and reads the keys that name cached entries. A
 * comma-separated list is split into valid keys, and an entry's JSON is accepted under a key when
 * its own two ids rebuild that key.
 */
#include "game/promo/GameInfo.h"

#include <charconv>

namespace game {

std::string GameInfo::key() const { return std::to_string(campaign_id) + "_" + std::to_string(id_game); }

nlohmann::json GameInfo::toJson() const {
  // The icon's bitmap is not stored, and icon_loaded is written as true whatever the field holds.
  return {{"campaign_id", campaign_id},
          {"id_game", id_game},
          {"title", title},
          {"icon_url", icon_url},
          {"icon_last_update", icon_last_update},
          {"market_url", market_url},
          {"priority", priority},
          {"featured", featured},
          {"icon_loaded", true},
          {"icon_load_try", icon_load_try},
          {"icon_load_timer", icon_load_timer},
          {"icon_bmp", nullptr}};
}

bool GameInfo::fromJson(const nlohmann::json& j, GameInfo& out) {
  if (!j.is_object()) return false;
  out = GameInfo(readCatalogueGame(j));
  auto loaded = j.find("icon_loaded");
  // The type is tested before the value is taken, so a number or text here reads as false and does
  // not throw.
  out.icon_loaded = loaded != j.end() && loaded->is_boolean() && loaded->get<bool>();
  return true;
}

// Compares position by position, with non-digits and places past the end as 0: "1.3" is newer than
// "1.2", and equal texts are not newer. Both need the same layout with padded numbers, since "10"
// against "9" compares 1 with 9.
bool GameInfo::newer(const std::string& a, const std::string& b) {
  auto digit = [](const std::string& s, std::size_t i) {
    return i < s.size() && s[i] >= '0' && s[i] <= '9' ? s[i] - '0' : 0;
  };
  for (std::size_t i = 0; i < a.size(); ++i) {
    const int da = digit(a, i), db = digit(b, i);
    if (da != db) return da > db;
  }
  return false;
}

// "3_12" gives 3 and 12. Both halves must be whole numbers that fit an int, so "3_", "3_12x" and
// "3_1_2" fail. On false, campaignId may already be set.
bool parseEntryKey(const std::string& key, int& campaignId, int& gameId) {
  const std::size_t cut = key.find('_');
  if (cut == std::string::npos) return false;
  auto whole = [](std::string_view s, int& out) {
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size() && !s.empty();
  };
  return whole(std::string_view(key).substr(0, cut), campaignId) &&
         whole(std::string_view(key).substr(cut + 1), gameId);
}

std::vector<std::string> cachedListKeys(const std::string& text) {
  std::vector<std::string> out;
  std::size_t from = 0;
  // Pieces that are no key are skipped and do not count towards the limit: "1_2,x,3_4" gives two
  // keys. Repeated keys are kept.
  while (from <= text.size() && out.size() < kMaxCachedEntries) {
    const std::size_t comma = text.find(',', from);
    std::string piece = text.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
    int campaignId = 0, gameId = 0;
    if (parseEntryKey(piece, campaignId, gameId)) out.push_back(std::move(piece));
    if (comma == std::string::npos) break;
    from = comma + 1;
  }
  return out;
}

bool readCachedEntry(const std::string& infoText, const std::string& key, GameInfo& out) {
  const nlohmann::json info = nlohmann::json::parse(infoText, nullptr, false);
  // Broken JSON gives false without throwing. When the ids do not match the key, out has already
  // been overwritten, so use it just on true.
  return !info.is_discarded() && GameInfo::fromJson(info, out) && out.key() == key;
}

}  // namespace game
