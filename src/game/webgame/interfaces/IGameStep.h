#pragma once
#include <memory>

#include "runtime/display/MovieClip.h"

namespace game {

// One visit of a step: made by the sequencer, started with play(main), ended with
// dispose(). The base classes call dispose themselves before leaving and the sequencer
// calls it again, so a second call must do nothing. Every step is shared-owned (made with
// std::make_shared), so its member listeners hold it weakly and lapse once it is gone.
class IGameStep : public std::enable_shared_from_this<IGameStep> {
 public:
  virtual ~IGameStep() = default;
  virtual void play(const runtime::ClipPtr& main) = 0;
  virtual void dispose() = 0;

 protected:
  // This step held weakly as its own kind, for a callback that must not keep it alive.
  template <class Self>
  std::weak_ptr<Self> weakSelf(Self* self) {
    return std::shared_ptr<Self>(shared_from_this(), self);
  }
};

}  // namespace game
