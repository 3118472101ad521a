#pragma once

namespace runtime::easing {

// Each maps the time fraction t in [0, 1] to the progress fraction.
double linear(double t);
double quadOut(double t);  // the default: 1 - (1 - t)^2
double quadIn(double t);
double quadInOut(double t);
double quintOut(double t);    // 1 - (1 - t)^5
double backOut(double t);     // overshoot s = 1.70158
double elasticOut(double t);  // amplitude 1, period 0.3
double sineInOut(double t);

}  // namespace runtime::easing
