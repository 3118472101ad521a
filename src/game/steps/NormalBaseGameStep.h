#pragma once
#include "game/steps/BaseGameStep.h"

namespace game {

// The base of the steps that wire their own controls: listeners go through a registry
// and come off together; no screen-wide press handling, no interstitial hook; the
// progress bar is optional.
class NormalBaseGameStep : public IGameStep, public StepCommon {
 public:
  void play(const runtime::ClipPtr& main) override;
  void dispose() override;

 private:
  void onNextClick(runtime::Event& e);
  bool m_disposed = false;
};

}  // namespace game
