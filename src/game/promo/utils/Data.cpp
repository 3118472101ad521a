#include "game/promo/utils/Data.h"

#include "platform/store/LocalStore.h"

namespace game {

void Data::save(const std::string& key, const std::string& value) {
  // A failed write keeps the value for this run; the next run asks again.
  (void)platform::LocalStore::open(kStoreName)->set(key, value);
}

std::optional<std::string> Data::load(const std::string& key) {
  const nlohmann::json v = platform::LocalStore::open(kStoreName)->get(key);
  if (v.is_string()) return v.get<std::string>();
  return std::nullopt;
}

}  // namespace game
