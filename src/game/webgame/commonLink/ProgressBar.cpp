/*
 * Moves a fill towards value / total by a damped spring, one step a frame. The setters only record
 * numbers, apart from a value of 0, which also empties the fill at once; update() does the rest
 * from the enter-frame listener.
 */
#include "game/webgame/commonLink/ProgressBar.h"

#include <algorithm>

#include "runtime/tween/Tween.h"

namespace game {

using runtime::TweenProp;
using runtime::Tweens;

void ProgressBar::constructed() {
  if (auto f = fill()) f->setScaleX(0);
  runtime::lifelong(
      addEventListener(runtime::Event::ENTER_FRAME, runtime::Listener::method(this, &ProgressBar::onEnterFrame)));
}

runtime::NodePtr ProgressBar::fill() const { return getChildByName("mcMask"); }

double ProgressBar::fillPercent() const {
  auto f = fill();
  return f ? f->scaleX() * 100.0 : 0.0;
}

void ProgressBar::setTotal(int t) {
  m_currentValue = 0;
  m_total = t;
}

void ProgressBar::setValue(int v) {
  m_currentValue = v;
  if (v == 0)
    if (auto f = fill()) f->setScaleX(0);
}

void ProgressBar::onEnterFrame(runtime::Event&) { update(); }

void ProgressBar::update() {
  auto f = fill();
  if (!f) return;
  // With no total yet there is nothing to measure against: the fill rests at its floor.
  double target = m_total > 0 ? 100.0 * m_currentValue / m_total : 0.0;
  // From rest at 0 with a target of 50, the first step adds 25 and the second 0.8 * 25 + 0.5 * 25
  // = 32.5, so the fill overshoots to 57.5 and then swings back.
  m_xs = m_xs * kAccel + (std::max(0.1, target) - f->scaleX() * 100.0) * kConvert;
  f->setScaleX(f->scaleX() + m_xs / 100.0);
}

void ProgressBar::show() {
  // hide() leaves this flag set, so a further show() needs init() first.
  if (m_hasShow) return;
  m_hasShow = true;
  setVisible(true);
  setScaleX(0);
  runtime::TweenOptions opts;
  opts.ease = runtime::easing::elasticOut;
  Tweens::to(shared_from_this(), kSlideSeconds, {{TweenProp::ScaleX, 1.0}}, opts);
}

void ProgressBar::hide() {
  setVisible(true);
  setScaleX(1);
  Tweens::to(shared_from_this(), kSlideSeconds, {{TweenProp::ScaleX, 0.0}});
}

}  // namespace game
