#pragma once
#include "runtime/core/Random.h"

namespace game {

struct MathUtils {
  // Degrees from radians, with the game's own truncated factor (not 180/pi exactly).
  static constexpr double kDegreesPerRadian = 57.29578;
  static constexpr double deg(double radians) { return radians * kDegreesPerRadian; }
  // A uniform number from start (included) towards end (excluded), from the seeded source.
  static double getBetween(double start, double end) { return start + (end - start) * runtime::random(); }
};

}  // namespace game
