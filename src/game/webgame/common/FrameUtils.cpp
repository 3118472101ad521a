/*
 * Ties an action to a frame label, holding the clip weakly so that its own handler does not keep
 * it alive.
 */
#include "game/webgame/common/FrameUtils.h"

namespace game {

void FrameUtils::frameHandler(const runtime::ClipPtr& clip, const std::string& label,
                              std::shared_ptr<IHandlerAction> action) {
  if (!clip || !action) return;
  std::weak_ptr<runtime::MovieClip> weak = clip;
  clip->onLabel(label, [weak, action] {
    if (auto c = weak.lock()) action->run(c);
  });
}

}  // namespace game
