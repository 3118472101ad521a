/*
 * Checks the game data parser against the JSON file in the source tree. The built-in data must
 * agree with that file, gold must follow from the time taken, and a table of single edits must
 * each make parsing fail with a report that names the place. Whatever needs the file reads it
 * afresh through one helper, so an edit made for one case never reaches another.
 */
#include "game/data/GameData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace game {
namespace {

nlohmann::json theFile() {
  // The path climbs two directories from the test data to reach the assets. If the file cannot be
  // opened, the text stays empty and parse throws, which fails the calling test.
  std::ifstream in(std::filesystem::path(CARWASH_TEST_DATA) / ".." / ".." / "assets" / "game.json");
  std::ostringstream text;
  text << in.rdbuf();
  return nlohmann::json::parse(text.str());
}

TEST(GameData, TheBuiltInDataIsTheFile) {
  std::vector<std::string> errors;
  auto fromFile = GameData::parse(theFile().dump(), errors);
  ASSERT_TRUE(fromFile) << ::testing::PrintToString(errors);
  const GameData& built = GameData::get();
  EXPECT_EQ(built.carCount(), fromFile->carCount());
  EXPECT_EQ(built.decorations.stickers, fromFile->decorations.stickers);
  EXPECT_EQ(built.drive.obstacles, fromFile->drive.obstacles);
  // 0 and carCount() + 1 lie just outside the cars' numbers; both must give a price of 0.
  EXPECT_EQ(built.carPrice(0), 0);
  EXPECT_EQ(built.carPrice(built.carCount() + 1), 0);
}

TEST(GameData, GoldIsTheFirstTierTheTimeIsWithin) {
  // Each pair is a limit in seconds, itself included, and its gold: 12 s still earns 200, 13 s
  // drops to 100, and 19 s is past both limits and gets the final 80.
  const GoldTiers tiers{{{12, 200}, {18, 100}}, 80};
  const std::pair<int, int> cases[] = {{0, 200}, {12, 200}, {13, 100}, {18, 100}, {19, 80}, {600, 80}};
  for (const auto& [seconds, gold] : cases) EXPECT_EQ(tiers.goldFor(seconds), gold) << seconds << " s";
}

// Each fault of a data file is named by its path, and all of them in one reading.
TEST(GameData, EveryFaultIsReportedWithItsPath) {
  struct Case {
    const char* pointer;   // where the file is changed
    nlohmann::json value;  // what it becomes; null removes it
    const char* fault;     // what the report says
  };
  const Case cases[] = {
      {"/cars", nlohmann::json::array(), "cars: not a list of at least one"},
      {"/cars/0/price", 100, "cars: the first car must be free"},
      {"/cars/2/price", -5, "cars[2].price: not a number from 0"},
      {"/cars/1/price", 2.5, "cars[1].price: not a whole number"},
      {"/cars/3/rinse/distinct", 999, "cars[3].rinse: more distinct points than bubbles"},
      {"/cars/4/rinse", nullptr, "cars[4].rinse: missing"},
      {"/decorations/skins", "cheap", "decorations.skins: not a list"},
      {"/steps/foam/doneShare", 1.5, "steps.foam.doneShare: not a number from 0.01 to 1"},
      {"/steps/rinse/gold/within", nlohmann::json::parse("[[18, 200], [12, 100]]"),
       "steps.rinse.gold.within[1]: limits must rise"},
      {"/steps/drive/roadEnd", -6000, "steps.drive.roadEnd: must lie after roadStart"},
      {"/steps/drive/obstacles/3/1", "X", "steps.drive.obstacles[3][1]: not a lane"},
      {"/steps/drive/carStart", nlohmann::json::parse("[1]"), "steps.drive.carStart: not a list of 2"},
      {"/steps/hand", nullptr, "steps.hand: missing"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pointer);
    nlohmann::json data = theFile();
    const nlohmann::json::json_pointer at(c.pointer);
    // The pointer's last part is the key to erase from its parent: /cars/4/rinse drops rinse from
    // the fifth car. Erasing by key needs an object as parent, so a null row cannot remove a list
    // element.
    if (c.value.is_null()) data[at.parent_pointer()].erase(at.back());
    else data[at] = c.value;
    std::vector<std::string> errors;
    EXPECT_FALSE(GameData::parse(data.dump(), errors));
    ASSERT_FALSE(errors.empty());
    bool named = false;
    // One edit may cause several reports, so a single one containing the expected text is enough.
    for (const auto& e : errors) named = named || e.find(c.fault) != std::string::npos;
    EXPECT_TRUE(named) << ::testing::PrintToString(errors);
  }
  std::vector<std::string> errors;
  EXPECT_FALSE(GameData::parse("[1, 2", errors));
  EXPECT_EQ(errors, std::vector<std::string>{"not a JSON object"});
}

}  // namespace
}  // namespace game
