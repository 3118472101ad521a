#pragma once
#include <optional>

#include "platform/rating/RatingService.h"

namespace platform {

// What the prompt keeps across runs, for the current version of the app. Days count
// from the epoch and may have fractions.
struct RatingRecord {
  int launches = 0;
  int events = 0;
  double firstLaunchDay = 0;
  std::optional<double> postponedDay;  // the last "not now"
  bool declined = false;               // "don't ask again"
  bool rated = false;                  // rated this version

  // Whether asking is due on `today`.
  bool conditionsMet(const RatingThresholds& t, double today) const;
};

}  // namespace platform
