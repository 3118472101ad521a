/*
 * Floats a number up over a shared container: initContainer sets the target, and addText puts a
 * bold green label there that rises while fading to 0.3 alpha, then leaves its parent. The
 * container is held weakly, so addText does nothing before one is set or once it is gone.
 */
#include "game/webgame/utils/TextUpUtis.h"

#include <cstdlib>
#include <string>

#include "runtime/text/TextField.h"
#include "runtime/tween/Tween.h"

namespace game {

namespace {

std::weak_ptr<runtime::DisplayObjectContainer> g_container;
constexpr double kRise = 250;
constexpr double kSeconds = 2.0;

}  // namespace

void TextUpUtis::initContainer(const std::shared_ptr<runtime::DisplayObjectContainer>& container) {
  g_container = container;
}

void TextUpUtis::addText(int value, std::optional<runtime::Point> at) {
  auto container = g_container.lock();
  if (!container) return;
  auto label = std::make_shared<runtime::TextField>();
  runtime::TextFormat format;
  format.font = "Microsoft YaHei";
  format.size = 40;
  format.bold = true;
  format.color = 0x00FF00;
  format.align = runtime::TextAlign::Center;
  label->setDefaultTextFormat(format);
  label->setAutoSize(runtime::TextFieldAutoSize::Center);
  label->setSelectable(false);
  label->setMouseEnabled(false);
  // The sign is dropped: -25 shows as 25.
  label->setHtmlText("<font font-family='Microsoft YaHei'>" + std::to_string(std::abs(value)) + "</font>");
  runtime::Point p = at.value_or(runtime::Point{512, 340});
  label->setX(p.x);
  label->setY(p.y);
  container->addChild(label);
  // Held weakly, so the callback does not itself keep the label alive.
  std::weak_ptr<runtime::TextField> weak = label;
  runtime::TweenOptions opts;
  opts.onComplete = [weak] {
    if (auto l = weak.lock()) l->removeFromParent();
  };
  // From the default point the label climbs from y 340 to 90.
  runtime::Tweens::to(label, kSeconds, {{runtime::TweenProp::Alpha, 0.3}, {runtime::TweenProp::Y, p.y - kRise}}, opts);
}

}  // namespace game
