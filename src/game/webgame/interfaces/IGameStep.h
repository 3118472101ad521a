#pragma once
#include "runtime/display/MovieClip.h"

namespace game {

// One visit of a step: made by the sequencer, started with play(main), ended with
// dispose(). The base classes call dispose themselves before leaving and the sequencer
// calls it again, so a second call must do nothing.
class IGameStep {
 public:
  virtual ~IGameStep() = default;
  virtual void play(const runtime::ClipPtr& main) = 0;
  virtual void dispose() = 0;
};

}  // namespace game
