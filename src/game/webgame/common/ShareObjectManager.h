#pragma once
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace game {

// The only way into the game's local store "Tobbler3". Values keep their kind (numbers,
// lists, records); every write reaches the device at once.
//
// Keys that must agree are stored together, as one write of the store: a purchase stores
// the gold left and what it bought this way, so a crash keeps both or neither:
//
//   store.setShareDataTogether({{SaveType::SCROE, gold - price}, {SaveType::LOCK, bought}});
//
// A write the device refuses is traced and returns false; the values stay in memory
// together (the game goes on with them) and the next write of the store retries them.
class ShareObjectManager {
 public:
  static ShareObjectManager& getInstance();
  // Forgets which damaged gold was reported, as a new run does.
  static void resetForTest();

  bool setShareData(const std::string& key, const nlohmann::json& value);
  bool setShareDataTogether(const std::vector<std::pair<std::string, nlohmann::json>>& values);
  // Null when the key is absent.
  nlohmann::json getShareData(const std::string& key) const;
  bool deleteSharedData(const std::string& key);

  // The stored gold as a whole number; absent or damaged counts as 0.
  int gold() const;
  // The stored gold as the counter shows it ("0" when absent or damaged).
  std::string goldText() const;

  // A stored whole number from min to max: a number loses its fraction toward zero, a
  // text is read when it is decimal digits only. Nothing for anything else (not a
  // number, not finite, out of range): the value is damaged.
  static std::optional<int> wholeNumber(const nlohmann::json& value, int min, int max);
};

}  // namespace game
