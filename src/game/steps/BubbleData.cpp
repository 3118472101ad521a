/*
 * Turns layout texts into point lists and gives the number of the chosen car. Each call to
 * parseLayout builds a new list, and a null or empty text gives an empty one.
 */
#include "game/steps/BubbleData.h"

#include <charconv>
#include <string_view>

#include "game/webgame/common/DataVo.h"

namespace game {

int chosenCar() { return DataVo::petNo; }

namespace {

// A whole field as a number with a point for decimals, whatever the locale.
bool number(std::string_view s, double& out) {
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  // The number must use up the whole field, so "12" passes but "12a", " 12" and an empty field
  // fail.
  return ec == std::errc() && end == s.data() + s.size();
}

}  // namespace

std::vector<runtime::Point> parseLayout(const char* text) {
  std::vector<runtime::Point> out;
  std::string_view rest = text ? text : "";
  while (!rest.empty()) {
    const auto semi = rest.find(';');
    const std::string_view entry = rest.substr(0, semi);
    // Without a further semicolon the entry was the last, and an empty rest ends the loop.
    // "10,20;x;30,40" gives two points, as "x" has no comma.
    rest = semi == std::string_view::npos ? std::string_view() : rest.substr(semi + 1);
    const auto comma = entry.find(',');
    double x = 0, y = 0;
    if (comma != std::string_view::npos && number(entry.substr(0, comma), x) && number(entry.substr(comma + 1), y))
      out.push_back({x, y});
  }
  return out;
}

}  // namespace game
