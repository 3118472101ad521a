#include "game/webgame/common/ShareObjectManager.h"

#include <cmath>
#include <string>

#include "platform/store/LocalStore.h"

namespace game {

namespace {

constexpr const char* kStoreName = "Tobbler3";

std::shared_ptr<platform::LocalStore> store() { return platform::LocalStore::open(kStoreName); }

// A stored whole number: numbers lose their fraction toward zero, texts are read.
int wholeNumber(const nlohmann::json& v) {
  if (v.is_number()) return static_cast<int>(std::trunc(v.get<double>()));
  if (v.is_string()) {
    try {
      return static_cast<int>(std::trunc(std::stod(v.get<std::string>())));
    } catch (...) {
      return 0;
    }
  }
  return 0;
}

}  // namespace

ShareObjectManager& ShareObjectManager::getInstance() {
  static ShareObjectManager manager;
  return manager;
}

void ShareObjectManager::setShareData(const std::string& key, const nlohmann::json& value) { store()->set(key, value); }

nlohmann::json ShareObjectManager::getShareData(const std::string& key) const { return store()->get(key); }

bool ShareObjectManager::deleteSharedData(const std::string& key) { return store()->remove(key); }

int ShareObjectManager::gold() const { return wholeNumber(getShareData("SCROE")); }

std::string ShareObjectManager::goldText() const {
  auto v = getShareData("SCROE");
  return v.is_null() ? "0" : std::to_string(wholeNumber(v));
}

}  // namespace game
