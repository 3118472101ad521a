#pragma once
#include <memory>
#include <string>

#include "game/webgame/interfaces/HandlerAction.h"

namespace game {

struct FrameUtils {
  // From now on, each time `clip` shows the frame labelled `label`, `action` runs with the
  // clip. A clip without that label never runs it.
  static void frameHandler(const runtime::ClipPtr& clip, const std::string& label,
                           std::shared_ptr<IHandlerAction> action);
};

}  // namespace game
