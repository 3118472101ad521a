/*
 * Wiggles a tool on a repeating timer until stop() is called. Timer and tweens reach the tool
 * through weak pointers, so a hint does not keep it alive. Every wiggle ends at rotation 0, so the
 * tool must be one that rests upright.
 */
#include "game/webgame/gameHelp/ToolHint.h"

#include "runtime/tween/Tween.h"

namespace game {

using runtime::TweenOptions;
using runtime::TweenProp;
using runtime::Tweens;

namespace {

// Tilts one way, the other, and back upright.
void wiggle(const runtime::NodePtr& tool) {
  // With 0.6 s in all, the legs take 0.15, 0.3 and 0.15 s; the middle one is double because it
  // turns from 14 to -14 degrees.
  const double quarter = ToolHint::kWiggleSeconds / 4;
  std::weak_ptr<runtime::DisplayObject> weak = tool;
  // Built before the leg that precedes it, because that leg's callback captures a copy.
  TweenOptions back;
  back.ease = runtime::easing::sineInOut;
  back.onComplete = [weak, quarter] {
    if (auto t = weak.lock()) Tweens::to(t, quarter, {{TweenProp::Rotation, 0}});
  };
  TweenOptions over;
  over.ease = runtime::easing::sineInOut;
  over.onComplete = [weak, quarter, back] {
    if (auto t = weak.lock()) Tweens::to(t, 2 * quarter, {{TweenProp::Rotation, -ToolHint::kWiggleDegrees}}, back);
  };
  Tweens::to(tool, quarter, {{TweenProp::Rotation, ToolHint::kWiggleDegrees}}, over);
}

}  // namespace

void ToolHint::start(const runtime::NodePtr& tool) {
  stop();
  if (!tool) return;
  m_tool = tool;
  m_timer = std::make_shared<runtime::Timer>(kIdleMs);
  std::weak_ptr<runtime::DisplayObject> weak = tool;
  runtime::lifelong(m_timer->on(runtime::TimerEvent::TIMER, [weak](runtime::Event&) {
    if (auto t = weak.lock(); t && t->onStage()) wiggle(t);
  }));
  m_timer->start();
}

void ToolHint::stop() {
  if (m_timer) {
    m_timer->stop();
    m_timer->removeAllEventListeners();
    m_timer.reset();
  }
  if (auto t = m_tool.lock()) {
    // Tweens go first; one still running would turn the tool again after the reset.
    Tweens::killTweensOf(t.get());
    if (t->rotation() != 0) t->setRotation(0);
  }
  m_tool.reset();
}

}  // namespace game
