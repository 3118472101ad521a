/*
 * Turns the promotion server's answer text into typed records. parseAnswer yields a JSON object or
 * throws; from there the read functions pick fields through one lookup that gives null for
 * whatever is absent, and the two converters turn a null or a wrong kind into 0 or an empty text.
 * A damaged field therefore costs its own value, not the whole answer. The auth answer nests a
 * campaign set and a catalogue, which go through the same readers as answers of their own. Nothing
 * is kept between calls but two constant fallback values.
 */
#include "game/promo/QuorvelAnswers.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "runtime/core/JsonDepth.h"

namespace game {

using nlohmann::json;

int wholeNumberOf(const json& v) {
  if (v.is_number_integer()) {
    const auto n = v.get<std::int64_t>();
    // Checked in 64 bits before narrowing: 3000000000 gives 0 instead of wrapping to a negative
    // id.
    if (n > std::numeric_limits<int>::max() || n < std::numeric_limits<int>::min()) return 0;
    return static_cast<int>(n);
  }
  if (v.is_number_float()) {
    const double d = v.get<double>();
    // Converting a double outside int's range is undefined, so the range is tested first; the cast
    // then cuts towards zero, 2.9 to 2 and -2.9 to -2.
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<int>::max()) return 0;
    return static_cast<int>(d);
  }
  if (v.is_string()) {
    const auto& s = v.get_ref<const std::string&>();
    int n = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
    // The whole text has to be used up: "12" gives 12, while "12a", " 12" and an empty text give
    // 0.
    if (ec != std::errc() || end != s.data() + s.size()) return 0;
    return n;
  }
  return 0;
}

std::string textOf(const json& v) {
  if (v.is_string()) return v.get<std::string>();
  if (v.is_number_integer()) return std::to_string(v.get<std::int64_t>());
  if (v.is_number_float()) return v.dump();
  return {};
}

namespace {
const json& field(const json& o, const char* name) {
  // A shared null lets lookups chain: with "banners" missing, its reader gets null and returns an
  // empty set.
  static const json none;
  if (!o.is_object()) return none;
  auto it = o.find(name);
  return it == o.end() ? none : *it;
}
const json& gamesOf(const json& o) {
  static const json empty = json::array();
  const json& g = field(o, "games");
  return g.is_array() ? g : empty;
}
std::size_t usableOf(int total, std::size_t length) {
  // The sign is tested before the cast, as a negative total would become a huge size. Total 10
  // with 4 games gives 4, total 2 with 5 games gives 2.
  return total <= 0 ? 0 : std::min(static_cast<std::size_t>(total), length);
}
}  // namespace

std::string BannerGame::pair() const {
  return std::to_string(wholeNumberOf(campaign_id)) + "_" + std::to_string(wholeNumberOf(game_id));
}

std::size_t CampaignSet::usable() const { return usableOf(total, games.size()); }
std::size_t CatalogueAnswer::usable() const { return usableOf(total, games.size()); }

std::string CatalogueAnswer::keyList() const {
  std::string out;
  for (const auto& g : games)
    out += (out.empty() ? "" : ",") + std::to_string(g.campaign_id) + "_" + std::to_string(g.id_game);
  return out;
}

json parseAnswer(const std::string& text) {
  std::string problem;
  std::optional<json> v = runtime::parseJsonWithin(text, runtime::kMaxOutsideJsonDepth, problem);
  if (!v) throw std::runtime_error("answer " + problem);
  if (!v->is_object()) throw std::runtime_error("not a JSON object");
  return std::move(*v);
}

bool hasGames(const json& answer) { return answer.is_object() && answer.contains("games"); }

CampaignSet readCampaignSet(const json& answer) {
  CampaignSet set;
  set.total = wholeNumberOf(field(answer, "total"));
  for (const json& g : gamesOf(answer)) {
    // An entry that is no object still adds a record, with empty texts, so positions match the
    // server's list.
    set.games.push_back({textOf(field(g, "game_id")), textOf(field(g, "campaign_id")), textOf(field(g, "icon")),
                         textOf(field(g, "market_url")), textOf(field(g, "name"))});
  }
  return set;
}

CatalogueGame readCatalogueGame(const json& g) {
  CatalogueGame c;
  c.campaign_id = wholeNumberOf(field(g, "campaign_id"));
  c.id_game = wholeNumberOf(field(g, "id_game"));
  c.title = textOf(field(g, "title"));
  c.icon_url = textOf(field(g, "icon_url"));
  c.icon_last_update = textOf(field(g, "icon_last_update"));
  c.market_url = textOf(field(g, "market_url"));
  c.priority = wholeNumberOf(field(g, "priority"));
  c.featured = wholeNumberOf(field(g, "featured"));
  return c;
}

CatalogueAnswer readCatalogue(const json& answer) {
  CatalogueAnswer c;
  c.total = wholeNumberOf(field(answer, "total"));
  for (const json& g : gamesOf(answer)) c.games.push_back(readCatalogueGame(g));
  return c;
}

AuthAnswer readAuth(const json& answer) {
  AuthAnswer a;
  a.master_id = wholeNumberOf(field(answer, "master_id"));
  a.success = field(answer, "success").is_boolean() && field(answer, "success").get<bool>();
  a.banners = readCampaignSet(field(answer, "banners"));
  a.moreapps = readCatalogue(field(answer, "moreapps"));
  // Left unset unless the server sent a number, so the caller can tell an absent setting from 0; a
  // text "2" counts as absent here.
  if (field(answer, "banner_version").is_number()) a.banner_version = wholeNumberOf(field(answer, "banner_version"));
  if (field(answer, "banner_align").is_number()) a.banner_align = wholeNumberOf(field(answer, "banner_align"));
  a.image_h = textOf(field(answer, "image_h"));
  a.image_v = textOf(field(answer, "image_v"));
  return a;
}

}  // namespace game
