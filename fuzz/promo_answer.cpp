// Fuzz target: the promotion server's answers (auth, catalogue, campaign), read as the
// client reads them.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "game/promo/QuorvelAnswers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  try {
    const nlohmann::json answer = game::parseAnswer(text);
    const game::AuthAnswer auth = game::readAuth(answer);
    if (auth.banners.usable() > auth.banners.games.size()) __builtin_trap();
    for (std::size_t i = 0; i < auth.banners.usable(); ++i) (void)auth.banners.games[i].pair();
    const game::CatalogueAnswer catalogue = game::readCatalogue(answer);
    if (catalogue.usable() > catalogue.games.size()) __builtin_trap();
    (void)catalogue.keyList();
    (void)game::readCampaignSet(answer);
    (void)game::hasGames(answer);
  } catch (const std::runtime_error&) {
    // Not a JSON object: the client stops handling that answer.
  }
  return 0;
}
