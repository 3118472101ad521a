#pragma once
#include "platform/adnetwork/impl/SimulatedInterstitialNetwork.h"

namespace platform {

// The simulated network for headless runs: each cache takes the next answer the script
// planned (`adnetwork fill`, `adnetwork fail "reason"`, ...) and, when none is planned,
// has no ad ("No fill").
class ScriptedInterstitialNetwork final : public SimulatedInterstitialNetwork {
 public:
  void plan(const AdOutcome& next) { m_outcomes.plan(next); }

 protected:
  AdOutcome nextOutcome() override { return m_outcomes.take(); }

 private:
  AdOutcomeQueue m_outcomes{AdOutcome::noFill()};
};

}  // namespace platform
