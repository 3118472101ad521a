/*
 * Hands the opening of a store page to the host's check, which decides whether and when it runs.
 */
#include "platform/rating/RatingService.h"

#include "runtime/trace/Trace.h"

namespace platform {

void RatingService::throughLeaveCheck(std::function<void()> open) {
  if (!m_leaveCheck) {
    runtime::trace("[rating-service] the store page stays shut: no grown-up's check is set");
    return;
  }
  m_leaveCheck(std::move(open));
}

}  // namespace platform
