#include "game/webgame/common/BusEvent.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

namespace game {

int BusData::toInt() const {
  if (auto* n = std::get_if<double>(&m_value)) return std::isfinite(*n) ? static_cast<int>(std::trunc(*n)) : 0;
  if (auto* s = std::get_if<std::string>(&m_value)) {
    char* end = nullptr;
    double v = std::strtod(s->c_str(), &end);
    return (end != s->c_str() && std::isfinite(v)) ? static_cast<int>(std::trunc(v)) : 0;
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
