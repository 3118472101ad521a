/*
 * Pure curves that turn a time fraction into a progress fraction, with 0 giving 0 and 1 giving 1
 * in each.
 */
#include "runtime/tween/Easing.h"

#include <cmath>
#include <numbers>

namespace runtime::easing {

double linear(double t) { return t; }

double quadOut(double t) { return 1 - (1 - t) * (1 - t); }

double quadIn(double t) { return t * t; }

// Both halves give 0.5 at t = 0.5, so the curve has no jump.
double quadInOut(double t) {
  if (t < 0.5) return 2 * t * t;
  const double u = 1 - t;
  return 1 - 2 * u * u;
}

double quintOut(double t) {
  const double u = 1 - t;
  return 1 - u * u * u * u * u;
}

double backOut(double t) {
  constexpr double s = 1.70158;
  const double u = t - 1;
  return u * u * ((s + 1) * u + s) + 1;
}

double elasticOut(double t) {
  // Amplitude 1 and period 0.3, so the phase shift p / (2 pi) * asin(1 / a) is p / 4.
  constexpr double a = 1, p = 0.3;
  if (t <= 0) return 0;
  // The formula gives about 1.0005 at t = 1, so the end is pinned to 1.
  if (t >= 1) return 1;
  const double s = p / (2 * std::numbers::pi) * std::asin(1 / a);
  return 1 + a * std::pow(2, -10 * t) * std::sin((t - s) * (2 * std::numbers::pi) / p);
}

double sineInOut(double t) { return -(std::cos(std::numbers::pi * t) - 1) / 2; }

}  // namespace runtime::easing
