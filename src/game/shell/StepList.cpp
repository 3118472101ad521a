#include "game/shell/StepList.h"

#include "game/steps/GameStep1.h"
#include "game/steps/GameStep10.h"
#include "game/steps/GameStep9.h"
#include "game/steps/HomeGameStep.h"

namespace game {

void StepList::fill(StepSequencer& s) {
  s.setStep(0, [] { return std::make_shared<HomeGameStep>(); });
  s.setStep(1, [] { return std::make_shared<GameStep1>(); });
  s.setStep(9, [] { return std::make_shared<GameStep9>(); });
  for (int i = 10; i <= 13; ++i) s.setStep(i, [] { return std::make_shared<GameStep10>(); });
}

}  // namespace game
