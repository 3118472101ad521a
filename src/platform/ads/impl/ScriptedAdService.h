#pragma once
#include "platform/ads/impl/SimulatedAdService.h"

namespace platform {

// The simulated network for headless runs: each request takes the next answer the
// script planned (`ads fill`, `ads no-fill`, `ads slow 5`, `ads fail "reason"`) and,
// when none is planned, has no ad ("No fill"), so a run that says nothing of ads sees
// none. The script closes the ad that is up, or presses it, as a finger would.
class ScriptedAdService final : public SimulatedAdService {
 public:
  void plan(const AdOutcome& next) { m_outcomes.plan(next); }
  std::size_t planned() const { return m_outcomes.planned(); }

 protected:
  AdOutcome nextOutcome() override { return m_outcomes.take(); }

 private:
  AdOutcomeQueue m_outcomes{AdOutcome::noFill()};
};

}  // namespace platform
