// The game's saved data: stored numbers are read with their range checked.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>

#include "game/webgame/common/ShareObjectManager.h"
#include "platform/files/Paths.h"
#include "platform/store/LocalStore.h"
#include "runtime/trace/Trace.h"

namespace game {
namespace {

using nlohmann::json;

// Stores gold in many forms and reads it back both as a number and as text. A fraction in a number
// is cut off, so 120.9 gives 120, while a string must be plain digits, so "12.5" gives 0.
TEST(SavedDataTest, GoldOutsideAWholeNumberIsDamagedAndCountsAsZero) {
  // The process id keeps test programs running at the same time out of each other's folder.
  auto dir = std::filesystem::temp_directory_path() / ("saved-" + std::to_string(::getpid()));
  platform::setDataDir(dir.string());
  platform::LocalStore::closeAllForTest();
  auto& store = ShareObjectManager::getInstance();
  // The upper limit is INT_MAX, 2147483647: it is accepted, and one more is refused both as a
  // double and as an integer (1LL << 31).
  const std::pair<json, int> cases[] = {
      {120, 120},
      {120.9, 120},
      {"120", 120},
      {INT_MAX, INT_MAX},
      {"nan", 0},
      {"inf", 0},
      {"0x1000", 0},
      {"12.5", 0},
      {" 7", 0},
      {"-5", 0},
      {-5, 0},
      {2147483648.0, 0},
      {json(1LL << 31), 0},
      {json(1LL << 40), 0},
      {json(18446744073709551615ULL), 0},
      {1e300, 0},
      {"99999999999999999999", 0},
      {json::array({5}), 0},
      {true, 0},
  };
  for (const auto& [stored, expected] : cases) {
    std::vector<std::string> traces;
    runtime::setTraceSink([&](const std::string& line) { traces.push_back(line); });
    store.setShareData("SCROE", stored);
    EXPECT_EQ(store.gold(), expected) << stored.dump();
    EXPECT_EQ(store.goldText(), std::to_string(expected)) << stored.dump();
    bool damaged = !traces.empty() && traces[0].find("damaged gold") != std::string::npos;
    // Works because no case stores a real 0: an expected 0 here means damaged data.
    EXPECT_EQ(damaged, expected == 0) << stored.dump();
    runtime::setTraceSink(nullptr);
  }
  // The stores are closed before their folder is removed.
  platform::LocalStore::closeAllForTest();
  std::filesystem::remove_all(dir);
  platform::setDataDir("");
}

}  // namespace
}  // namespace game
