#pragma once
#include <memory>

#include "game/webgame/interfaces/IDispose.h"
#include "runtime/display/DisplayObjectContainer.h"

namespace game {

// A white cover over the whole screen that fades out in 1.5 s; it takes the touches
// while it lies on top.
class FadeScreenHelp : public IDispose {
 public:
  static constexpr double kSeconds = 1.5;
  static std::weak_ptr<runtime::DisplayObjectContainer> stage;

  void start();
  void dispose() override {}
};

}  // namespace game
