#pragma once
#include <string>

#include <nlohmann/json.hpp>

namespace game {

// The only way into the game's local store "Tobbler3". Values keep their kind (numbers,
// lists, records); every write reaches the device at once.
class ShareObjectManager {
 public:
  static ShareObjectManager& getInstance();

  void setShareData(const std::string& key, const nlohmann::json& value);
  // Null when the key is absent.
  nlohmann::json getShareData(const std::string& key) const;
  bool deleteSharedData(const std::string& key);

  // The stored gold as a whole number; absent counts as 0.
  int gold() const;
  // The stored gold as the counter shows it ("0" when absent).
  std::string goldText() const;
};

}  // namespace game
