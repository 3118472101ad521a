#include "platform/store/JsonDepth.h"

#include <utility>
#include <vector>

namespace platform {

bool withinDepth(const nlohmann::json& value, int maxDepth) {
  std::vector<std::pair<const nlohmann::json*, int>> pending{{&value, 0}};
  while (!pending.empty()) {
    auto [v, depth] = pending.back();
    pending.pop_back();
    if (!v->is_structured()) continue;
    if (depth + 1 > maxDepth) return false;
    for (const auto& child : *v) pending.emplace_back(&child, depth + 1);
  }
  return true;
}

std::optional<nlohmann::json> parseJsonWithin(const std::string& text, int maxDepth, std::string& problem) {
  bool tooDeep = false;
  // The parser itself keeps its own stack; the callback drops every list or record that
  // opens below the limit, so nothing deeper is ever built.
  auto limit = [&](int depth, nlohmann::json::parse_event_t event, nlohmann::json&) {
    bool opens =
        event == nlohmann::json::parse_event_t::object_start || event == nlohmann::json::parse_event_t::array_start;
    if (opens && depth >= maxDepth) tooDeep = true;
    return !tooDeep;
  };
  auto parsed = nlohmann::json::parse(text, limit, /*allow_exceptions=*/false);
  if (tooDeep) {
    problem = "nested deeper than " + std::to_string(maxDepth);
    return std::nullopt;
  }
  if (parsed.is_discarded()) {
    problem = "not JSON";
    return std::nullopt;
  }
  return parsed;
}

}  // namespace platform
