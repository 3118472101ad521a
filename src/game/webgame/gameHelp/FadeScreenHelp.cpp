/*
 * Adds a white shape on top of the shared stage container, fades it to clear and removes it.
 * Without a live container start() does nothing.
 */
#include "game/webgame/gameHelp/FadeScreenHelp.h"

#include "runtime/display/Shape.h"
#include "runtime/tween/Tween.h"

namespace game {

std::weak_ptr<runtime::DisplayObjectContainer> FadeScreenHelp::stage;

void FadeScreenHelp::start() {
  auto container = stage.lock();
  if (!container) return;
  auto cover = std::make_shared<runtime::Shape>();
  cover->setName("fadeCover");
  cover->graphics().beginFill(0xFFFFFF, 1.0);
  // Reaches 5000 units each way from the container's origin.
  cover->graphics().drawRect(-5000, -5000, 10000, 10000);
  cover->graphics().endFill();
  container->addChild(cover);
  std::weak_ptr<runtime::Shape> weak = cover;
  runtime::TweenOptions opts;
  // Held weakly so the callback does not keep the cover alive.
  opts.onComplete = [weak] {
    if (auto c = weak.lock()) c->removeFromParent();
  };
  cover->setAlpha(1);
  runtime::Tweens::to(cover, kSeconds, {{runtime::TweenProp::Alpha, 0.0}}, opts);
}

}  // namespace game
