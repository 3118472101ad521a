#pragma once
#include <optional>
#include <string>

namespace game {

// The promotion client's own local store, "Quorvel_data": it keeps the device
// identifier under "UDID".
class Data {
 public:
  static constexpr const char* kStoreName = "Quorvel_data";
  static void save(const std::string& key, const std::string& value);
  static std::optional<std::string> load(const std::string& key);
};

}  // namespace game
