#pragma once
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace game {

// The decoration prices of one car: per part, one entry per palette item (entry k - 1 for
// item k), the price in gold, 0 when free or already bought for this car. Stored under
// "pet" + the car number as a plain record of the three lists.
struct CarData {
  std::vector<int> item1;
  std::vector<int> item2;
  std::vector<int> item3;

  static std::string key(int car) { return "pet" + std::to_string(car); }

  // The initial prices, the same for every car.
  void init();
  // Replaces one entry; "item1" and "item2" name their lists, any other name item3. An
  // index outside the list changes nothing.
  void setData(const std::string& part, int index, int value = 0);
  std::vector<int>& list(const std::string& part);
  const std::vector<int>& list(const std::string& part) const;

  nlohmann::json toJson() const;
  // A stored record, none when there is none (null). A damaged one is repaired entry by
  // entry, so that one bad entry never locks what was bought: an entry that reads as 0
  // stays bought, a whole number of gold stays its price, anything else (a text, a
  // negative or huge number, a missing entry) takes its starting price, and each list
  // keeps its starting length (entries beyond it are dropped). Each repair is described
  // in `repairs` ("item3[11] \"180\": 180").
  static std::optional<CarData> fromJson(const nlohmann::json& v, std::vector<std::string>* repairs = nullptr);
};

}  // namespace game
