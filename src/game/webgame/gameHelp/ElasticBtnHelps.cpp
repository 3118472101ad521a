/*
 * Springs a button to 1.1 times its resting scale on pointer over and back on pointer out. Both
 * targets come from the scale stored by setData(), so repeated or interrupted springs cannot add
 * up.
 */
#include "game/webgame/gameHelp/ElasticBtnHelps.h"

#include "runtime/tween/Tween.h"

namespace game {

using runtime::Listener;
using runtime::MouseEvent;

void ElasticBtnHelps::setData(const runtime::NodePtr& button) {
  dispose();
  if (!button) return;
  m_button = button;
  // The scale at this moment becomes the rest, so call this while the button is not mid-spring. A
  // scale of 2 grows to 2.2.
  m_scaleX = button->scaleX();
  m_scaleY = button->scaleY();
  m_listeners += button->addEventListener(MouseEvent::MOUSE_OVER, Listener::rawMethod(this, &ElasticBtnHelps::onOver));
  m_listeners += button->addEventListener(MouseEvent::MOUSE_OUT, Listener::rawMethod(this, &ElasticBtnHelps::onOut));
}

void ElasticBtnHelps::dispose() {
  m_listeners.disconnectAll();
  m_button.reset();
}

void ElasticBtnHelps::springTo(double sx, double sy) {
  auto b = m_button.lock();
  if (!b) return;
  runtime::TweenOptions opts;
  opts.ease = runtime::easing::elasticOut;
  runtime::Tweens::to(b, kSeconds, {{runtime::TweenProp::ScaleX, sx}, {runtime::TweenProp::ScaleY, sy}}, opts);
}

void ElasticBtnHelps::onOver(runtime::Event&) { springTo(m_scaleX * kGrow, m_scaleY * kGrow); }
void ElasticBtnHelps::onOut(runtime::Event&) { springTo(m_scaleX, m_scaleY); }

}  // namespace game
