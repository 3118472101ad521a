/*
 * Turns the short texts of a manifest into values and words the messages about them. easeByName
 * and easeNameList read the same table, so the names offered in a message are the ones the lookup
 * accepts.
 */
#include "runtime/clips/ManifestText.h"

#include <array>
#include <charconv>
#include <utility>

#include <nlohmann/json.hpp>

#include "runtime/clips/ManifestModel.h"
#include "runtime/tween/Easing.h"

namespace runtime::clips {
namespace {

// The count in the type must match the entries: a missing one would leave a null name, which the
// comparison in easeByName cannot take.
const std::array<std::pair<const char*, EaseFn>, 8> kEases{{
    {"linear", nullptr},
    {"quadIn", &easing::quadIn},
    {"quadOut", &easing::quadOut},
    {"quadInOut", &easing::quadInOut},
    {"quintOut", &easing::quintOut},
    {"backOut", &easing::backOut},
    {"elasticOut", &easing::elasticOut},
    {"sineInOut", &easing::sineInOut},
}};

}  // namespace

std::optional<EaseFn> easeByName(const std::string& name) {
  for (const auto& [n, fn] : kEases)
    if (name == n) return fn;
  return std::nullopt;
}

std::string easeNameList() {
  std::string out;
  for (const auto& e : kEases) out += (out.empty() ? "" : ", ") + std::string(e.first);
  return out;
}

// Parses text that has already failed once, only to get the library's exception and its wording.
std::string describeJsonError(const std::string& text) {
  try {
    nlohmann::json parsed = nlohmann::json::parse(text);
    (void)parsed;
  } catch (const nlohmann::json::exception& e) {
    // A parse error, or a number out of range such as 1e400.
    std::string what = e.what();
    // Drop the library's "[json.exception.parse_error.101] " tag.
    if (auto p = what.find("] "); p != std::string::npos && what.front() == '[') what = what.substr(p + 2);
    return "invalid JSON: " + what;
  }
  return "invalid JSON";
}

// A match must use up the whole text: "12a" stops at the "a" and fails, though `out` may already
// hold 12. "-3" is accepted, so the range is left to the caller.
bool parseFrameNumber(const std::string& text, int& out) {
  if (text.empty()) return false;
  const char* end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && p == end;
}

bool parseColour(const std::string& text, unsigned& out) {
  if (text.size() != 7 && text.size() != 4) return false;
  if (text[0] != '#') return false;
  unsigned v = 0;
  const char* end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data() + 1, end, v, 16);
  if (ec != std::errc() || p != end) return false;
  // Multiplying by 0x11 repeats a digit: "#F80" is read as 0xF80 and becomes 0xFF8800.
  if (text.size() == 4)  // #RGB: each digit doubled
    v = ((v >> 8 & 0xF) * 0x11) << 16 | ((v >> 4 & 0xF) * 0x11) << 8 | (v & 0xF) * 0x11;
  out = v;
  return true;
}

}  // namespace runtime::clips
