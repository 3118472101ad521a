/*
 * Counts rubs over one target while a finger is down. A press starts a frame listener on the hand
 * clip and a release removes it, so movement is measured only in between. Each counted rub raises
 * the target's alpha and is reported to the owner through events. The press flag is static, which
 * lets a new area take over a press begun in the previous one.
 */
#include "game/steps/GameStep7_1.h"

#include <algorithm>

#include "game/webgame/common/MusicController.h"
#include "game/webgame/type/GameType.h"
#include "runtime/display/Stage.h"
#include "runtime/input/Application.h"

namespace game {

using runtime::Event;
using runtime::Listener;
using runtime::MouseEvent;

bool GameStep7_1::isMouseDown = false;

std::shared_ptr<runtime::EventDispatcher> GameStep7_1::stageDispatcher() const {
  return m_stage ? m_stage->shared_from_this() : nullptr;
}

void GameStep7_1::play(const runtime::ClipPtr& main) {
  if (!main) return;
  m_stage = main->stage();
  m_hands = main->getChildByName("hands");
  if (m_hands) {
    m_hands->setMouseEnabled(false);
    if (auto holder = std::dynamic_pointer_cast<runtime::DisplayObjectContainer>(m_hands))
      holder->setMouseChildren(false);
    if (m_stage) m_stage->attachToPointer(m_hands);
  }
  runtime::Mouse::hide();
  m_target = main->getChildByName(childName());
  if (m_target) m_target->setAlpha(0);
  m_eventMap.addListener(stageDispatcher(), MouseEvent::MOUSE_DOWN, Listener::method(this, &GameStep7_1::onMouseDown));
  // No new MOUSE_DOWN comes for a finger already down, so the press is replayed here to start the
  // counting.
  if (isMouseDown) {
    Event held(MouseEvent::MOUSE_DOWN);
    onMouseDown(held);
  }
}

void GameStep7_1::onMouseDown(Event&) {
  isMouseDown = true;
  // Starting from the present position keeps the first frame from measuring an old distance.
  if (m_hands) m_last = {m_hands->x(), m_hands->y()};
  m_eventMap.addListener(stageDispatcher(), MouseEvent::MOUSE_UP, Listener::method(this, &GameStep7_1::onMouseUp));
  m_eventMap.addListener(m_hands, Event::ENTER_FRAME, Listener::method(this, &GameStep7_1::onEnterFrame));
}

void GameStep7_1::onMouseUp(Event&) {
  isMouseDown = false;
  m_eventMap.removeListener(m_hands, Event::ENTER_FRAME, Listener::method(this, &GameStep7_1::onEnterFrame));
  m_eventMap.removeListener(stageDispatcher(), MouseEvent::MOUSE_UP, Listener::method(this, &GameStep7_1::onMouseUp));
}

void GameStep7_1::onEnterFrame(Event&) {
  if (!m_hands) return;
  const runtime::Point now{m_hands->x(), m_hands->y()};
  const double dx = now.x - m_last.x, dy = now.y - m_last.y;
  const runtime::Point origin = m_hands->localToGlobal({0, 0});
  // Squares are compared to save the root. With minMove 5, a move of (3, 4) gives 25 and doesn't
  // count, while (4, 4) gives 32 and does.
  if (!m_resting && dx * dx + dy * dy > tune().minMove * tune().minMove && m_target &&
      m_target->hitTestPoint(origin.x, origin.y, true)) {
    ++m_count;
    // Rubs past the goal still count, so the alpha is capped: 12 of 10 stays at 1.
    m_target->setAlpha(std::min(1.0, m_count / static_cast<double>(tune().rubs)));
    MusicController::getInstance().playSound(MusicNameDefined::RUB_SQUEAK, 1);
    Event change(Event::CHANGE);
    dispatchEvent(change);
    if (m_count >= tune().rubs) {
      Event complete(Event::COMPLETE);
      dispatchEvent(complete);
    }
  }
  // Updated even when nothing counted, so slow moves don't add up to a rub over several frames.
  m_last = now;
}

void GameStep7_1::dispose() {
  // A second call would show the mouse pointer again, even if another area had hidden it since.
  if (m_disposed) return;
  m_disposed = true;
  m_eventMap.removeAllListener();
  if (m_stage && m_hands) m_stage->detachFromPointer(m_hands.get());
  runtime::Mouse::show();
}

}  // namespace game
