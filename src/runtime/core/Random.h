#pragma once
#include <cstdint>
#include <random>

namespace runtime {

// The game's one source of random numbers, seeded once at start (--seed), so that a
// headless run repeats exactly.
class Random {
 public:
  static Random& instance();
  void seed(std::uint64_t s) { m_engine.seed(s); }
  // Uniform in [0, 1).
  double next();
  // Uniform whole number in [lo, hi].
  int range(int lo, int hi);

 private:
  std::mt19937_64 m_engine{1};
};

inline double random() { return Random::instance().next(); }

}  // namespace runtime
