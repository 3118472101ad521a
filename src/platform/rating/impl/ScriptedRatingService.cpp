/*
 * Runs the simulated prompt on virtual days: a clock at 43,200,000 gives day 20000.5.
 */
#include "platform/rating/impl/ScriptedRatingService.h"

#include "runtime/time/Clock.h"

namespace platform {

ScriptedRatingService::ScriptedRatingService()
    : SimulatedRatingService([] { return kFirstDay + runtime::Clock::instance().now() / 86'400'000.0; }) {}

}  // namespace platform
