/*
 * Fills the sequencer's table with one factory per step index, so a step object is built only when
 * the sequencer opens or makes it, and is new each time. An index left without a factory makes
 * StepSequencer::change throw, after the main clip has already moved.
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
#include "game/webgame/type/StepIndex.h"

namespace game {

void StepList::fill(StepSequencer& s) {
  s.setStep(step::kTitle, [] { return std::make_shared<HomeGameStep>(); });
  s.setStep(step::kCarChoice, [] { return std::make_shared<GameStep1>(); });
  s.setStep(step::kFoam, [] { return std::make_shared<GameStep2>(); });
  s.setStep(step::kRinse, [] { return std::make_shared<GameStep3>(); });
  s.setStep(step::kDry, [] { return std::make_shared<GameStep4>(); });
  s.setStep(step::kFrontFoam, [] { return std::make_shared<GameStep5>(); });
  s.setStep(step::kFrontRinse, [] { return std::make_shared<GameStep6>(); });
  s.setStep(step::kHand, [] { return std::make_shared<GameStep7>(); });
  s.setStep(step::kDrive, [] { return std::make_shared<GameStep8>(); });
  s.setStep(step::kDecoration, [] { return std::make_shared<GameStep9>(); });
  // The final indexes share one kind. setStep silently ignores an index outside kStepCount, so a
  // longer range here needs that count raised too.
  for (int i = step::kFinal; i <= step::kFinalLast; ++i) s.setStep(i, [] { return std::make_shared<GameStep10>(); });
}

}  // namespace game
