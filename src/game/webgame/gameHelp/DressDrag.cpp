/*
 * Runs a carry from pick-up to drop: startCarrying() makes the clip, ties it to the pointer and
 * listens for frames and the release, onFrame() tilts it, and onRelease() ends the carry before
 * handing the result to the subclass. Container, car and part index must be set before
 * startCarrying().
 */
#include "game/webgame/gameHelp/DressDrag.h"

#include <cmath>

#include "game/webgame/utils/MathUtils.h"
#include "runtime/clips/ClipLibrary.h"
#include "runtime/display/Stage.h"
#include "runtime/input/Application.h"

namespace game {

using runtime::Event;
using runtime::Listener;
using runtime::MouseEvent;

double DressDrag::swingRotation(double speed) {
  // At speed 0 the angle is 270 + 90 = 360, which wraps to 0; at speed 35 it is 270 + 135 = 405,
  // which wraps to 45.
  double deg = 270 + MathUtils::deg(std::atan2(kArm, -speed));
  deg = std::fmod(deg, 360);
  if (deg > 180) deg -= 360;
  if (deg <= -180) deg += 360;
  return deg;
}

void DressDrag::startCarrying(const std::string& className) {
  m_className = className;
  m_item = runtime::ClipLibrary::instance().createClip(className);
  auto* stage = m_container ? m_container->stage() : nullptr;
  if (!m_item || !stage) return;
  m_item->gotoAndStop(m_partIndex);
  runtime::Point at = m_container->globalToLocal(stage->pointer());
  m_item->setX(at.x);
  m_item->setY(at.y);
  m_container->addChild(m_item);
  m_item->setMouseEnabled(false);
  m_item->setMouseChildren(false);
  stage->attachToPointer(m_item, true);
  runtime::Mouse::hide();
  m_restX = m_item->x();
  m_speed = 0;
  m_carrying = true;
  m_listeners += m_item->addEventListener(Event::ENTER_FRAME, Listener::method(this, &DressDrag::onFrame));
  m_listeners += stage->addEventListener(MouseEvent::MOUSE_UP, Listener::method(this, &DressDrag::onRelease));
}

void DressDrag::onFrame(Event&) {
  if (!m_item) return;
  // A damped spring: after a 10 unit move from rest the speed is 6, then 4 * 0.6 + 3 = 5.4, so the
  // rest point overshoots to 11.4 and the item swings back.
  m_speed = (m_item->x() - m_restX) * kFollow + m_speed * kDamping;
  m_restX += m_speed;
  m_item->setRotation(swingRotation(m_speed));
}

void DressDrag::onRelease(Event&) {
  if (!m_carrying || !m_item) return;
  // Read before dispose(), which takes the item off its parent and so changes what its origin maps
  // to.
  runtime::Point origin = m_item->localToGlobal({0, 0});
  dispose();
  bool onCar = m_car && m_car->hitTestPoint(origin.x, origin.y, true);
  dropped(origin, onCar);
  Event change(Event::CHANGE);
  dispatchEvent(change);
}

void DressDrag::dispose() {
  m_listeners.disconnectAll();
  if (!m_carrying) return;
  // Cleared first, so a repeated dispose() never reaches restore() twice for one carry.
  m_carrying = false;
  if (m_item) {
    if (auto* stage = m_item->stage()) stage->detachFromPointer(m_item.get());
    m_item->removeFromParent();
  }
  runtime::Mouse::show();
  restore();
}

}  // namespace game
