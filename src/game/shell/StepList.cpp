/*
 * Fills a sequencer with one factory for each step index. No step is built here: a factory runs
 * when its step is opened or made, so coming back to an index gives a new object with fresh state.
 */
#include "game/shell/StepList.h"

#include "game/steps/FoamStep.h"
#include "game/steps/GameStep1.h"
#include "game/steps/GameStep10.h"
#include "game/steps/GameStep4.h"
#include "game/steps/GameStep7.h"
#include "game/steps/GameStep8.h"
#include "game/steps/GameStep9.h"
#include "game/steps/HomeGameStep.h"
#include "game/steps/RinseStep.h"

namespace game {

void StepList::fill(StepSequencer& s) {
  s.setStep(0, [] { return std::make_shared<HomeGameStep>(); });
  s.setStep(1, [] { return std::make_shared<GameStep1>(); });
  s.setStep(2, [] { return std::make_shared<GameStep2>(); });
  s.setStep(3, [] { return std::make_shared<GameStep3>(); });
  s.setStep(4, [] { return std::make_shared<GameStep4>(); });
  s.setStep(5, [] { return std::make_shared<GameStep5>(); });
  s.setStep(6, [] { return std::make_shared<GameStep6>(); });
  s.setStep(7, [] { return std::make_shared<GameStep7>(); });
  s.setStep(8, [] { return std::make_shared<GameStep8>(); });
  s.setStep(9, [] { return std::make_shared<GameStep9>(); });
  // The four last indices share one step kind but show on different main clip frames, 11 to 14.
  // They use up kStepCount; setStep would ignore an index of 14.
  for (int i = 10; i <= 13; ++i) s.setStep(i, [] { return std::make_shared<GameStep10>(); });
}

}  // namespace game
