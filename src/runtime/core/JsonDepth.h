#pragma once
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace runtime {

// The nesting limit of JSON from outside the program: local stores, server answers.
inline constexpr int kMaxOutsideJsonDepth = 64;

// Nesting limits for JSON from outside. Writing a value out recurses once per level, so
// a value nested a hundred thousand deep would overflow the stack: such values are refused
// while they are read, before anything deeper is built.

// True when no list or record inside the value lies deeper than maxDepth levels (a scalar
// is 0 levels, a flat list 1). Walks without recursing.
bool withinDepth(const nlohmann::json& value, int maxDepth);

// Parses text as JSON, refusing nesting deeper than maxDepth. Nothing on failure, with
// the reason in problem ("not JSON" or "nested deeper than N").
std::optional<nlohmann::json> parseJsonWithin(const std::string& text, int maxDepth, std::string& problem);

}  // namespace runtime
