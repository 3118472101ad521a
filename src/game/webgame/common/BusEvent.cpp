#include "game/webgame/common/BusEvent.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <sstream>

namespace game {

namespace {
// The whole part toward zero, held to the range of int (a cast beyond it is undefined).
int wholePart(double v) {
  if (!std::isfinite(v)) return 0;
  v = std::trunc(v);
  if (v >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (v <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return static_cast<int>(v);
}
}  // namespace

int BusData::toInt() const {
  if (auto* n = std::get_if<double>(&m_value)) return wholePart(*n);
  if (auto* s = std::get_if<std::string>(&m_value)) {
    char* end = nullptr;
    double v = std::strtod(s->c_str(), &end);
    return end != s->c_str() ? wholePart(v) : 0;
  }
  return 0;
}

std::string BusData::toText() const {
  if (auto* s = std::get_if<std::string>(&m_value)) return *s;
  if (auto* n = std::get_if<double>(&m_value)) {
    std::ostringstream out;
    out << *n;
    return out.str();
  }
  return "null";
}

}  // namespace game
