/*
 * Decides whether asking is due: a final answer rules it out, then every threshold must be
 * reached.
 */
#include "platform/rating/impl/RatingRecord.h"

namespace platform {

bool RatingRecord::conditionsMet(const RatingThresholds& t, double today) const {
  if (declined || rated) return false;
  if (launches < t.numberBeforeRating) return false;
  if (events < t.numberTimeAfterTriggerEvent) return false;
  if (today - firstLaunchDay < t.numberDayBeforeRating) return false;
  // Postponed on day 100.5 with a wait of 1, asking is due from 101.5.
  if (postponedDay && today - *postponedDay < t.numberDayBeforeRatingAskAgain) return false;
  return true;
}

}  // namespace platform
