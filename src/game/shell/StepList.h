#pragma once
#include "game/shell/StepSequencer.h"

namespace game {

// The step kinds of the game, by index.
struct StepList {
  static void fill(StepSequencer& sequencer);
};

}  // namespace game
