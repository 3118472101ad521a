/*
 * Reads and writes the game's stored values by key, singly or as one batch, and turns stored JSON
 * into whole numbers within a range. Reading gold goes through storedGold and wholeNumber on each
 * call and repairs nothing: a damaged value counts as 0 but stays in the store until something
 * writes over it. The only state held here is the text of the damaged gold last traced.
 */
#include "game/webgame/common/ShareObjectManager.h"

#include <climits>
#include <cmath>
#include <string>

#include "platform/store/LocalStore.h"
#include "runtime/trace/Trace.h"

namespace game {

namespace {

constexpr const char* kStoreName = "Tobbler3";

std::shared_ptr<platform::LocalStore> store() { return platform::LocalStore::open(kStoreName); }

// Only the last reported value is kept, so repeated reads of the same damaged gold trace once,
// while a different damaged value is traced again.
std::string& reportedGold() {
  static std::string reported;
  return reported;
}

// The gold, or nothing when it is absent or damaged; a damaged value is traced once.
std::optional<int> storedGold(const nlohmann::json& v) {
  if (v.is_null()) return std::nullopt;
  // The lower limit of 0 makes negative gold count as damaged: a stored -5 is traced and read as
  // 0.
  auto gold = ShareObjectManager::wholeNumber(v, 0, INT_MAX);
  std::string& reported = reportedGold();
  if (!gold && v.dump() != reported) {
    reported = v.dump();
    runtime::trace("[store] damaged gold \"SCROE\" (" + reported + "), counted as 0");
  }
  return gold;
}

}  // namespace

void ShareObjectManager::resetForTest() { reportedGold().clear(); }

ShareObjectManager& ShareObjectManager::getInstance() {
  static ShareObjectManager manager;
  return manager;
}

bool ShareObjectManager::setShareData(const std::string& key, const nlohmann::json& value) {
  return static_cast<bool>(store()->set(key, value));
}

bool ShareObjectManager::setShareDataTogether(const std::vector<std::pair<std::string, nlohmann::json>>& values) {
  auto batch = store()->batch();
  for (const auto& [key, value] : values) batch.set(key, value);
  return static_cast<bool>(batch.commit());
}

nlohmann::json ShareObjectManager::getShareData(const std::string& key) const { return store()->get(key); }

bool ShareObjectManager::deleteSharedData(const std::string& key) { return store()->remove(key); }

std::optional<int> ShareObjectManager::wholeNumber(const nlohmann::json& v, int min, int max) {
  if (v.is_number_integer()) {
    // Compared as the kind it is stored as: a huge unsigned never passes as a negative.
    if (v.is_number_unsigned()) {
      auto u = v.get<std::uint64_t>();
      // The signs of min and max are checked before the casts, since a negative limit cast to
      // unsigned would turn into a huge one. The range test comes before the narrowing: 4294967297
      // would otherwise typically wrap to 1 as an int.
      if (min > 0 && u < static_cast<std::uint64_t>(min)) return std::nullopt;
      if (max < 0 || u > static_cast<std::uint64_t>(max)) return std::nullopt;
      return static_cast<int>(u);
    }
    auto i = v.get<std::int64_t>();
    if (i < min || i > max) return std::nullopt;
    return static_cast<int>(i);
  }
  if (v.is_number_float()) {
    // The fraction is cut before the range test, so with a minimum of 0 a stored -0.9 passes as 0,
    // and 7.9 gives 7. Testing for finite values and range first also keeps the cast to int
    // defined.
    double d = std::trunc(v.get<double>());
    if (!std::isfinite(d) || d < min || d > max) return std::nullopt;
    return static_cast<int>(d);
  }
  if (v.is_string()) {
    const auto& text = v.get_ref<const std::string&>();
    // Ten digits are enough for the largest 32-bit int and keep n far from overflowing 64 bits.
    // Length counts leading zeros, so eleven characters are refused even for a small number; signs
    // and spaces fail the digit test below.
    if (text.empty() || text.size() > 10) return std::nullopt;
    std::int64_t n = 0;
    for (char c : text) {
      if (c < '0' || c > '9') return std::nullopt;
      n = n * 10 + (c - '0');
    }
    if (n < min || n > max) return std::nullopt;
    return static_cast<int>(n);
  }
  // Null, booleans, lists and records end here.
  return std::nullopt;
}

int ShareObjectManager::gold() const { return storedGold(getShareData("SCROE")).value_or(0); }

std::string ShareObjectManager::goldText() const { return std::to_string(gold()); }

}  // namespace game
