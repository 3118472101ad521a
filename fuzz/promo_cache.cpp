// Fuzz target: the catalogue cache's list and entry files, as UTF string files.
#include <cstddef>
#include <cstdint>
#include <string>

#include "game/promo/GameInfo.h"
#include "platform/files/UtfStringFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string text;
  if (!platform::decodeUtfString(std::string(reinterpret_cast<const char*>(data), size), text)) return 0;
  for (const std::string& key : game::cachedListKeys(text)) {
    int campaignId = 0, gameId = 0;
    // A key that the list reader lets through must also split into its two ids.
    if (!game::parseEntryKey(key, campaignId, gameId)) __builtin_trap();
  }
  game::GameInfo entry;
  // The input may hold any entry, but one accepted for this key must carry the same key itself.
  if (game::readCachedEntry(text, "7001_101", entry) && entry.key() != "7001_101") __builtin_trap();
  return 0;
}
