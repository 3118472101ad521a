/*
 * Keeps a static and a dynamic list of controls and listens for the pointer entering or leaving
 * them and for their removal from the stage. Entering a control hides the hands item and shows the
 * system pointer; leaving it does the reverse. Controls and hands item are held weakly, so
 * registration keeps none of them alive, and a control that leaves the stage is dropped from both
 * lists.
 */
#include "game/webgame/common/CursorManager.h"

#include <algorithm>

#include "runtime/events/Event.h"
#include "runtime/events/EventDispatcher.h"
#include "runtime/input/Application.h"

namespace game {

using runtime::Event;
using runtime::Listener;
using runtime::MouseEvent;

CursorManager& CursorManager::getInstance() {
  static CursorManager manager;
  return manager;
}

void CursorManager::add(Set& set, const runtime::NodePtr& control) {
  if (!control) return;
  // Entries of destroyed controls are cleared on each add, so the list does not fill up with dead
  // pointers.
  set.erase(std::remove_if(set.begin(), set.end(), [](auto& w) { return w.expired(); }), set.end());
  bool known = std::any_of(set.begin(), set.end(), [&](auto& w) { return w.lock() == control; });
  if (!known) set.push_back(control);
  m_listeners +=
      control->addEventListener(MouseEvent::ROLL_OVER, Listener::rawMethod(this, &CursorManager::onRollOver));
  m_listeners += control->addEventListener(MouseEvent::ROLL_OUT, Listener::rawMethod(this, &CursorManager::onRollOut));
  m_listeners +=
      control->addEventListener(Event::REMOVED_FROM_STAGE, Listener::rawMethod(this, &CursorManager::onRemoved));
}

void CursorManager::unlisten(runtime::DisplayObject& control) { control.removeEventListenersOf(this); }

void CursorManager::remove(Set& set, const runtime::DisplayObject* control) {
  for (auto it = set.begin(); it != set.end();) {
    auto node = it->lock();
    // Expired entries go along with the one asked for. A null control matches no live entry and so
    // only clears out the expired ones.
    if (!node || node.get() == control) {
      if (node) unlisten(*node);
      it = set.erase(it);
    } else {
      ++it;
    }
  }
}

void CursorManager::addStatic(const runtime::NodePtr& control) { add(m_static, control); }
void CursorManager::addDynamic(const runtime::NodePtr& control) { add(m_dynamic, control); }
void CursorManager::removeStatic(const runtime::DisplayObject* control) { remove(m_static, control); }
void CursorManager::removeDynamic(const runtime::DisplayObject* control) { remove(m_dynamic, control); }

void CursorManager::clearAllStatic() {
  for (auto& w : m_static)
    if (auto n = w.lock()) unlisten(*n);
  m_static.clear();
}

void CursorManager::clearAllDynamic() {
  for (auto& w : m_dynamic)
    if (auto n = w.lock()) unlisten(*n);
  m_dynamic.clear();
}

// Setting an item does not hide the system pointer; whoever hands it over does that, or the next
// onRollOut.
void CursorManager::addHandsItem(const runtime::NodePtr& item) {
  m_hands = item;
  if (!item) runtime::Mouse::show();
}

void CursorManager::onRollOver(Event&) {
  auto hands = m_hands.lock();
  if (!hands) return;
  hands->setVisible(false);
  runtime::Mouse::show();
}

void CursorManager::onRollOut(Event&) {
  auto hands = m_hands.lock();
  // Without a live hands item the system pointer must stay, or the player would be left with no
  // cursor at all.
  if (!hands) return;
  hands->setVisible(true);
  runtime::Mouse::hide();
}

void CursorManager::onRemoved(Event& e) {
  auto* control = dynamic_cast<runtime::DisplayObject*>(e.currentTarget());
  if (!control) return;
  unlisten(*control);
  // The event does not tell which list the control was added to, so both are searched; a list
  // without it is left as it was, apart from expired entries.
  removeStatic(control);
  removeDynamic(control);
}

}  // namespace game
