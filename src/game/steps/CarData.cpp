/*
 * Keeps a car's decoration prices and converts them to and from their stored JSON record. Reading
 * never rejects a damaged record: fromJson passes each list through repaired, which checks entries
 * with price and falls back to the starting prices from GameData. The names item1, item2 and item3
 * must stay the same in toJson, fromJson and list, or saved purchases would read as missing.
 */
#include "game/steps/CarData.h"

#include <cmath>

#include "game/data/GameData.h"

namespace game {

namespace {

// The record's three lists are the stickers, the skins and the toppers.
const DecorationPrices& initial() { return GameData::get().decorations; }

// Fractions are cut towards zero, so 2.7 becomes 2 and 0.5 becomes 0, which counts as bought. The
// upper bound of 1e9 keeps the cast within int.
std::optional<int> price(const nlohmann::json& e) {
  if (!e.is_number()) return std::nullopt;
  const double d = e.get<double>();
  if (!std::isfinite(d) || d < 0 || d > 1e9) return std::nullopt;
  return static_cast<int>(std::trunc(d));
}

std::vector<int> repaired(const nlohmann::json& record, const char* name, const std::vector<int>& start,
                          std::vector<std::string>& repairs) {
  const auto it = record.find(name);
  if (it == record.end() || !it->is_array()) {
    repairs.push_back(std::string(name) + " " + (it == record.end() ? "missing" : it->dump()) + ": starting prices");
    return start;
  }
  // Starting from the full starting list fixes the length and leaves a valid price wherever an
  // entry fails. With start {100, 200, 300} and stored [0, "x"], the result is {0, 200, 300} with
  // two repair lines.
  std::vector<int> out = start;
  for (std::size_t i = 0; i < start.size(); ++i) {
    const std::string at = std::string(name) + "[" + std::to_string(i) + "]";
    if (i >= it->size()) {
      repairs.push_back(at + " missing: " + std::to_string(start[i]));
    } else if (auto p = price((*it)[i])) {
      out[i] = *p;
    } else {
      repairs.push_back(at + " " + (*it)[i].dump() + ": " + std::to_string(start[i]));
    }
  }
  if (it->size() > start.size())
    repairs.push_back(std::string(name) + ": " + std::to_string(it->size()) + " entries, the first " +
                      std::to_string(start.size()) + " kept");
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

std::optional<CarData> CarData::fromJson(const nlohmann::json& v, std::vector<std::string>* repairs) {
  // Null means nothing was stored, and then the caller's repairs list is left untouched; otherwise
  // it is replaced, not appended to.
  if (v.is_null()) return std::nullopt;
  std::vector<std::string> mended;
  static const nlohmann::json kNoRecord = nlohmann::json::object();
  const nlohmann::json& record = v.is_object() ? v : kNoRecord;
  if (!v.is_object()) mended.push_back("not a record " + v.dump() + ": starting prices");
  // Braced initialisers run left to right, so the repair lines come in list order.
  CarData d{repaired(record, "item1", initial().stickers, mended), repaired(record, "item2", initial().skins, mended),
            repaired(record, "item3", initial().toppers, mended)};
  if (!v.is_object()) mended.resize(1);  // one line for the whole record
  if (repairs) *repairs = std::move(mended);
  return d;
}

}  // namespace game
