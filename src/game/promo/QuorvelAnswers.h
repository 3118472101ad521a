#pragma once
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace game {

// The records of the promotion server's answers, read from text that came from outside:
// each field is taken only when it has a kind the client can use, anything else counts
// as absent; lists are never walked past their length, whatever `total` says.

// A whole number from a JSON number or a text of digits; anything else gives 0.
int wholeNumberOf(const nlohmann::json& v);
// A text field as text: a number becomes its decimal text; anything else gives "".
std::string textOf(const nlohmann::json& v);

struct BannerGame {
  std::string game_id;      // compared as text
  std::string campaign_id;  // compared as text
  std::string icon;
  std::string market_url;
  std::string name;
  // "<campaign_id>_<game_id>", both as whole numbers.
  std::string pair() const;
};

struct CampaignSet {
  int total = 0;
  std::vector<BannerGame> games;
  // The games a showing uses: entries 0 to total - 1 that the list really has.
  std::size_t usable() const;
};

struct CatalogueGame {
  int campaign_id = 0;
  int id_game = 0;
  std::string title;
  std::string icon_url;
  std::string icon_last_update;
  std::string market_url;
  int priority = 0;
  int featured = 0;
};

struct CatalogueAnswer {
  int total = 0;
  std::vector<CatalogueGame> games;
  std::size_t usable() const;
  // `<campaign_id>_<id_game>` of every entry, in order, joined by ",".
  std::string keyList() const;
};

struct AuthAnswer {
  bool success = false;
  int master_id = 0;
  CampaignSet banners;
  CatalogueAnswer moreapps;
  std::optional<int> banner_version;
  std::optional<int> banner_align;
  std::string image_h;
  std::string image_v;
};

// Parses an answer text; throws std::runtime_error when it is not a JSON object or is
// nested deeper than the stores allow (copying or writing out such a value would recurse
// once per level).
nlohmann::json parseAnswer(const std::string& text);
AuthAnswer readAuth(const nlohmann::json& answer);
CampaignSet readCampaignSet(const nlohmann::json& answer);
CatalogueAnswer readCatalogue(const nlohmann::json& answer);
CatalogueGame readCatalogueGame(const nlohmann::json& game);
// Whether an answer has the field "games" (an empty list counts).
bool hasGames(const nlohmann::json& answer);

}  // namespace game
