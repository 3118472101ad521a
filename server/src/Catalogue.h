#pragma once
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

namespace promoserver {

// One of the studio's games as the data folder describes it.
struct Game {
  std::string key;  // its game key: 32 lowercase hexadecimal digits
  int idGame = 0;
  int campaignId = 0;
  std::string title;  // the catalogue row's title
  std::string name;   // the banner's title
  std::string icon;   // the icon's base name: NAME.png (banner) and NAME.jpg (catalogue)
  std::string iconLastUpdate;
  std::string marketUrl;
  int priority = 0;
  int featured = 0;
  bool banner = true;  // promoted in banners too
};

// The catalogue of the data folder ("games.json") and the answer records built from
// it. Games whose keys the device lists as installed are never promoted to it.
class Catalogue {
 public:
  // Reads DIR/games.json; false with `error` set when it is missing or malformed.
  bool load(const std::string& dir, std::string& error);

  bool knowsKey(const std::string& key) const;
  const std::vector<Game>& games() const { return m_games; }

  // `imageBase` ends in "/": an icon address is imageBase + "images/uploads/" + file.
  nlohmann::json catalogueAnswer(const std::set<std::string>& installed, const std::string& imageBase) const;
  // The banner games, starting `rotation` games further on each time, at most `count`.
  nlohmann::json campaignSet(const std::set<std::string>& installed, unsigned rotation, unsigned count) const;
  const std::string& bannerImageH() const { return m_imageH; }
  const std::string& bannerImageV() const { return m_imageV; }

  // The studio grown to `count` games: the data folder's games again and again, each copy
  // with ids, a key, a short title ("Game 17") and store address of its own and an icon
  // name of its own ("i17"), drawn as the game it copies (see iconFileOf); their fields
  // are short, so that 10 000 of them fit in an answer of 2 MiB.
  Catalogue grown(unsigned count) const;
  // The file stem an icon name is drawn from: a copy's icon name gives its original's.
  std::string iconFileOf(const std::string& stem) const;

 private:
  std::vector<const Game*> promoted(const std::set<std::string>& installed) const;

  std::vector<Game> m_games;
  std::set<std::string> m_clientKeys;
  std::vector<std::string> m_drawnAs;  // of a grown catalogue: game i's original icon
  std::string m_imageH, m_imageV;
};

// The installed-games parameter ("k1,k2,k3") as a set of keys.
std::set<std::string> parseKeyList(const std::string& text);
// A stable id for a device identifier, so one device keeps its master id across
// restarts of the server.
long long masterIdFor(const std::string& udid);

}  // namespace promoserver
