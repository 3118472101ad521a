#include "runtime/core/Random.h"

namespace runtime {

Random& Random::instance() {
  static Random r;
  return r;
}

double Random::next() {
  // 53 random bits, so the value is exact and never reaches 1.
  return static_cast<double>(m_engine() >> 11) * (1.0 / 9007199254740992.0);
}

int Random::range(int lo, int hi) { return lo + static_cast<int>(next() * (static_cast<double>(hi) - lo + 1)); }

}  // namespace runtime
