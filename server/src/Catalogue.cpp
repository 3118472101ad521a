/*
 * Loads the studio's games from the data folder and builds the JSON records that promote them. A
 * successful load leaves the games sorted by priority, and both answer builders rely on that order
 * after passing them through the same filter on installed keys. A grown catalogue is made from a
 * loaded one and keeps a table beside its games, so that an invented icon name can be led back to
 * a real drawing. Two free functions at the end turn request text into a key set and a device
 * identifier into a number.
 */
#include "Catalogue.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace promoserver {
namespace {

using nlohmann::json;

bool isGameKey(const std::string& k) {
  return k.size() == 32 &&
         std::all_of(k.begin(), k.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// The name becomes part of an image address, so slashes, dots and capitals are refused; at most 63
// characters pass.
bool isFileStem(const std::string& s) {
  return !s.empty() && s.size() < 64 && std::all_of(s.begin(), s.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
  });
}

}  // namespace

bool Catalogue::load(const std::string& dir, std::string& error) {
  std::ifstream in(dir + "/games.json");
  if (!in) {
    error = "cannot read " + dir + "/games.json";
    return false;
  }
  try {
    json doc = json::parse(in);
    m_games.clear();
    m_clientKeys.clear();
    // Keys listed under "clients" and the keys of the games themselves end up in one set, so
    // knowsKey accepts either kind.
    for (const json& c : doc.at("clients")) m_clientKeys.insert(c.at("key").get<std::string>());
    for (const json& g : doc.at("games")) {
      Game game;
      // Fields read with at() are required: a missing one, or one of the wrong type, throws and
      // the whole load reports failure. Those read with value() fall back to a default when
      // absent, the name to the title.
      game.key = g.at("key").get<std::string>();
      game.idGame = g.at("id_game").get<int>();
      game.campaignId = g.at("campaign_id").get<int>();
      game.title = g.at("title").get<std::string>();
      game.name = g.value("name", game.title);
      game.icon = g.at("icon").get<std::string>();
      game.iconLastUpdate = g.at("icon_last_update").get<std::string>();
      game.marketUrl = g.at("market_url").get<std::string>();
      game.priority = g.value("priority", 0);
      game.featured = g.value("featured", 0);
      game.banner = g.value("banner", true);
      if (!isGameKey(game.key)) throw std::runtime_error("not a game key: " + game.key);
      if (!isFileStem(game.icon)) throw std::runtime_error("not an icon name: " + game.icon);
      m_clientKeys.insert(game.key);
      m_games.push_back(std::move(game));
    }
    m_imageH = doc.at("image_h").get<std::string>();
    m_imageV = doc.at("image_v").get<std::string>();
  } catch (const std::exception& e) {
    error = dir + "/games.json: " + e.what();
    return false;
  }
  // The highest priority first; ties keep the file's order.
  std::stable_sort(m_games.begin(), m_games.end(),
                   [](const Game& a, const Game& b) { return a.priority > b.priority; });
  return true;
}

bool Catalogue::knowsKey(const std::string& key) const { return m_clientKeys.count(key) != 0; }

// The pointers lead into m_games, so they hold only while that vector is left unchanged. Order is
// kept, highest priority first in a loaded catalogue.
std::vector<const Game*> Catalogue::promoted(const std::set<std::string>& installed) const {
  std::vector<const Game*> out;
  for (const Game& g : m_games)
    if (!installed.count(g.key)) out.push_back(&g);
  return out;
}

json Catalogue::catalogueAnswer(const std::set<std::string>& installed, const std::string& imageBase) const {
  json games = json::array();
  for (const Game* g : promoted(installed)) {
    games.push_back({{"campaign_id", g->campaignId},
                     {"id_game", g->idGame},
                     {"title", g->title},
                     {"icon_url", imageBase + "images/uploads/" + g->icon + ".jpg"},
                     {"icon_last_update", g->iconLastUpdate},
                     {"market_url", g->marketUrl},
                     {"priority", g->priority},
                     {"featured", g->featured}});
  }
  return {{"total", games.size()}, {"games", games}};
}

json Catalogue::campaignSet(const std::set<std::string>& installed, unsigned rotation, unsigned count) const {
  std::vector<const Game*> pool;
  for (const Game* g : promoted(installed))
    if (g->banner) pool.push_back(g);
  json games = json::array();
  // The bound on the pool's size keeps a game from appearing twice and keeps an empty pool away
  // from the modulo. With 3 games, rotation 4 and count 2, the picks are games 1 and 2 of the
  // pool, counted from 0.
  for (std::size_t i = 0; i < pool.size() && i < count; ++i) {
    const Game* g = pool[(i + rotation) % pool.size()];
    // The game id goes out as text and the campaign id as a number: clients compare
    // both as text.
    games.push_back({{"game_id", std::to_string(g->idGame)},
                     {"campaign_id", g->campaignId},
                     {"icon", g->icon + ".png"},
                     {"market_url", g->marketUrl},
                     {"name", g->name}});
  }
  return {{"total", games.size()}, {"games", games}};
}

Catalogue Catalogue::grown(unsigned count) const {
  Catalogue out;
  out.m_clientKeys = m_clientKeys;
  out.m_imageH = m_imageH;
  out.m_imageV = m_imageV;
  if (m_games.empty()) return out;
  for (unsigned i = 0; i < count; ++i) {
    const Game& original = m_games[i % m_games.size()];
    Game g = original;
    // Eight digits, 24 digits and the closing zero fill the 33 bytes exactly, which gives the 32
    // lowercase hexadecimal digits that isGameKey asks for.
    char key[33];
    std::snprintf(key, sizeof key, "%08x%024x", 0xc0b1e5u, i);
    g.key = key;
    g.idGame = 10000 + static_cast<int>(i);
    g.campaignId = 20000 + static_cast<int>(i);
    g.title = g.name = "Game " + std::to_string(i);
    g.icon = "i" + std::to_string(i);
    g.marketUrl = "market://details?id=g" + std::to_string(i);
    // Short fields, so that 10 000 of them stay within a client's 2 MiB answer cap.
    g.iconLastUpdate = "1";
    g.priority = 1;
    g.banner = true;
    out.m_clientKeys.insert(g.key);
    // Pushed in step with m_games, so position i here belongs to icon name "i" followed by i;
    // iconFileOf depends on that match.
    out.m_drawnAs.push_back(original.icon);
    out.m_games.push_back(std::move(g));
  }
  return out;
}

std::string Catalogue::iconFileOf(const std::string& stem) const {
  // At most seven digits follow the "i", so the number built below cannot overflow. Names of
  // another shape come back unchanged, as does a number past the table, which is empty unless
  // grown() filled it.
  if (stem.size() < 2 || stem[0] != 'i' || stem.size() > 8) return stem;
  unsigned n = 0;
  for (std::size_t i = 1; i < stem.size(); ++i) {
    if (stem[i] < '0' || stem[i] > '9') return stem;
    n = n * 10 + static_cast<unsigned>(stem[i] - '0');
  }
  return n < m_drawnAs.size() ? m_drawnAs[n] : stem;
}

std::set<std::string> parseKeyList(const std::string& text) {
  std::set<std::string> out;
  std::stringstream in(text);
  std::string piece;
  while (std::getline(in, piece, ','))
    if (!piece.empty()) out.insert(piece);
  return out;
}

// The hash depends on nothing but the identifier's bytes, and the remainder puts the result
// between 100000 and 999999. Two devices can share a number.
long long masterIdFor(const std::string& udid) {
  std::uint64_t h = 1469598103934665603ULL;  // FNV-1a
  for (unsigned char c : udid) {
    h ^= c;
    h *= 1099511628211ULL;
  }
  return 100000 + static_cast<long long>(h % 900000);
}

}  // namespace promoserver
