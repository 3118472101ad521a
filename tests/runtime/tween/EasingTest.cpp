/*
 * Checks the easing functions against a table of closed forms. Each row of kCases passes through
 * both tests of the parameterised suite, one at times inside the curve and one at its two ends, so
 * a new row needs no further code. A separate test scans three curves for their highest value.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "runtime/tween/Easing.h"

using namespace runtime;

namespace {

struct EaseCase {
  const char* name;
  double (*ease)(double);
  double (*formula)(double);
};

const double kPi = std::numbers::pi;

// The closed forms the game's motion is specified by, written out independently.
const EaseCase kCases[] = {
    {"linear", easing::linear, [](double t) { return t; }},
    {"quadOut", easing::quadOut, [](double t) { return 1 - std::pow(1 - t, 2); }},
    {"quadIn", easing::quadIn, [](double t) { return t * t; }},
    {"quadInOut", easing::quadInOut, [](double t) { return t < 0.5 ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2) / 2; }},
    {"quintOut", easing::quintOut, [](double t) { return 1 - std::pow(1 - t, 5); }},
    {"backOut", easing::backOut,
     [](double t) {
       const double s = 1.70158;
       return 1 + (s + 1) * std::pow(t - 1, 3) + s * std::pow(t - 1, 2);
     }},
    {"elasticOut", easing::elasticOut,
     [](double t) { return 1 + std::pow(2, -10 * t) * std::sin((t - 0.075) * 2 * kPi / 0.3); }},
    {"sineInOut", easing::sineInOut, [](double t) { return (1 - std::cos(kPi * t)) / 2; }},
};

class EasingFormula : public ::testing::TestWithParam<EaseCase> {};

TEST_P(EasingFormula, MatchesItsClosedFormInside) {
  const auto& c = GetParam();
  for (double t : {0.05, 0.1, 0.25, 0.4, 0.5, 0.6, 0.75, 0.9, 0.99})
    EXPECT_NEAR(c.ease(t), c.formula(t), 1e-12) << c.name << " at t=" << t;
}

TEST_P(EasingFormula, StartsAtZeroAndEndsExactlyAtOne) {
  const auto& c = GetParam();
  EXPECT_NEAR(c.ease(0), 0, 1e-12) << c.name;
  // The ends have their own test because a closed form may miss 1: elasticOut's gives 1 + 2^-10 *
  // 0.5, about 1.00049, at t = 1, while the function must return 1.
  EXPECT_DOUBLE_EQ(c.ease(1), 1) << c.name;
}

INSTANTIATE_TEST_SUITE_P(All, EasingFormula, ::testing::ValuesIn(kCases),
                         [](const auto& c) { return std::string(c.param.name); });

TEST(EasingShape, OutEasesOvershootWhereTheyShould) {
  // backOut passes 1 and comes back; elasticOut swings about 1; quintOut never passes it.
  double backPeak = 0, elasticPeak = 0, quintPeak = 0;
  for (int i = 0; i <= 1000; ++i) {
    // Dividing the counter makes the last sample exactly 1, which quintPeak needs to reach 1.
    const double t = i / 1000.0;
    backPeak = std::max(backPeak, easing::backOut(t));
    elasticPeak = std::max(elasticPeak, easing::elasticOut(t));
    quintPeak = std::max(quintPeak, easing::quintOut(t));
  }
  // The closed form peaks at t = 1 - 2s / (3(s + 1)), about 0.58, at a height of about 1.1.
  EXPECT_NEAR(backPeak, 1.0998, 1e-3);
  EXPECT_GT(elasticPeak, 1.3);
  EXPECT_DOUBLE_EQ(quintPeak, 1);
}

}  // namespace
