#include "game/steps/CarData.h"

#include <cmath>

#include "game/data/GameData.h"

namespace game {

namespace {

// The record's three lists are the stickers, the skins and the toppers.
const DecorationPrices& initial() { return GameData::get().decorations; }

std::optional<std::vector<int>> wholeNumbers(const nlohmann::json& v, std::size_t size) {
  if (!v.is_array() || v.size() != size) return std::nullopt;
  std::vector<int> out;
  for (auto& e : v) {
    if (!e.is_number()) return std::nullopt;
    double d = e.get<double>();
    if (!std::isfinite(d) || d < 0 || d > 1e9) return std::nullopt;
    out.push_back(static_cast<int>(std::trunc(d)));
  }
  return out;
}

}  // namespace

void CarData::init() {
  item1 = initial().stickers;
  item2 = initial().skins;
  item3 = initial().toppers;
}

std::vector<int>& CarData::list(const std::string& part) {
  return part == "item1" ? item1 : part == "item2" ? item2 : item3;
}

const std::vector<int>& CarData::list(const std::string& part) const {
  return part == "item1" ? item1 : part == "item2" ? item2 : item3;
}

void CarData::setData(const std::string& part, int index, int value) {
  auto& l = list(part);
  if (index >= 0 && static_cast<std::size_t>(index) < l.size()) l[static_cast<std::size_t>(index)] = value;
}

nlohmann::json CarData::toJson() const { return {{"item1", item1}, {"item2", item2}, {"item3", item3}}; }

std::optional<CarData> CarData::fromJson(const nlohmann::json& v) {
  if (!v.is_object()) return std::nullopt;
  auto a = wholeNumbers(v.value("item1", nlohmann::json()), initial().stickers.size());
  auto b = wholeNumbers(v.value("item2", nlohmann::json()), initial().skins.size());
  auto c = wholeNumbers(v.value("item3", nlohmann::json()), initial().toppers.size());
  if (!a || !b || !c) return std::nullopt;
  return CarData{*a, *b, *c};
}

}  // namespace game
