#pragma once
#include <memory>

#include "game/webgame/common/BusEvent.h"
#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/display/Shape.h"

namespace game {

// Plays effect clips of the art library on request over the bus, with an optional
// sound, and shields the game from touches while one plays.
class EffectManager {
 public:
  static void init(const std::shared_ptr<runtime::DisplayObjectContainer>& container);
  static void handle(const BusEvent& event);
  static bool shieldShown();
};

}  // namespace game
