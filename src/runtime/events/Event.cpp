/*
 * Builds the event types and works out their local coordinates. Pointer events store only the
 * stage position; localX and localY convert it on each call through the dispatcher the event is
 * at, so one event can give different values as it bubbles.
 */
#include "runtime/events/Event.h"

#include "runtime/events/EventDispatcher.h"

namespace runtime {

Event::Event(std::string type, bool bubbles, bool cancelable)
    : m_type(std::move(type)), m_bubbles(bubbles), m_cancelable(cancelable) {}

namespace {
// The point in the space of the node the event is at now (or its target after dispatch).
Point localOf(const Event& e, double stageX, double stageY) {
  // The current target wins, then the target; an event that has neither, such as one not yet
  // dispatched, reports its stage coordinates unchanged.
  EventDispatcher* at = e.currentTarget() ? e.currentTarget() : e.target();
  if (!at) return {stageX, stageY};
  return at->stageToLocal({stageX, stageY});
}
}  // namespace

MouseEvent::MouseEvent(std::string type, bool bubbles, double stageX, double stageY, bool buttonDown)
    : Event(std::move(type), bubbles), m_stageX(stageX), m_stageY(stageY), m_buttonDown(buttonDown) {}

double MouseEvent::localX() const { return localOf(*this, m_stageX, m_stageY).x; }
double MouseEvent::localY() const { return localOf(*this, m_stageX, m_stageY).y; }

TouchEvent::TouchEvent(std::string type, bool bubbles, int touchPointId, bool isPrimary, double stageX, double stageY)
    : Event(std::move(type), bubbles), m_id(touchPointId), m_primary(isPrimary), m_stageX(stageX), m_stageY(stageY) {}

double TouchEvent::localX() const { return localOf(*this, m_stageX, m_stageY).x; }
double TouchEvent::localY() const { return localOf(*this, m_stageX, m_stageY).y; }

// Key events are always made bubbling, so ancestors of the target can listen for them.
KeyboardEvent::KeyboardEvent(std::string type, unsigned keyCode) : Event(std::move(type), true), m_keyCode(keyCode) {}

TextEvent::TextEvent(std::string type, std::string text, bool bubbles)
    : Event(std::move(type), bubbles), m_text(std::move(text)) {}

}  // namespace runtime
