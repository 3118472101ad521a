/*
 * Turns raw pointer input into events on the display tree. For the primary point, a down, move or
 * up first records the position and moves the followers, then the tree is hit-tested and the
 * events are dispatched. What must last between calls is kept in Input, with nodes held weakly, so
 * input does not keep a removed node alive. Handlers run inside these calls and may change the
 * tree or re-enter, so an entry is updated or erased before the events about it go out.
 */
#include <algorithm>

#include "runtime/display/StageInput.h"
#include "runtime/input/Application.h"

namespace runtime {

namespace {
bool touchMode() { return Multitouch::inputMode() == Multitouch::InputMode::TouchPoint; }

// The node and its ancestors below the stage (the stage itself is never entered or left).
std::vector<NodePtr> chainOf(const NodePtr& target, const Stage* stage) {
  std::vector<NodePtr> chain;
  for (DisplayObject* n = target.get(); n && n != stage; n = n->parent()) {
    // Nodes not owned by a shared_ptr are left out; the others are held, so the chain outlives
    // changes made by handlers.
    NodePtr held = n->weak_from_this().lock();
    if (held) chain.push_back(std::move(held));
  }
  return chain;
}

bool inChain(const std::vector<NodePtr>& chain, const DisplayObject* n) {
  return std::any_of(chain.begin(), chain.end(), [n](const NodePtr& c) { return c.get() == n; });
}
}  // namespace

void Stage::sendMouse(const NodePtr& target, const char* type, bool bubbles, Point p, DisplayObject* related) {
  if (!target) return;
  // The button state is read at sending, so callers set m_pointerDown first; MOUSE_UP therefore
  // carries false.
  MouseEvent e(type, bubbles, p.x, p.y, m_pointerDown);
  e.setRelatedObject(related);
  target->dispatchEvent(e);
}

void Stage::sendTouch(const NodePtr& target, const char* type, int id, Point p) {
  if (!target) return;
  TouchEvent e(type, true, id, id == 0, p.x, p.y);
  target->dispatchEvent(e);
}

// The nodes that heard the begin and not the end, each alone, deepest first; a node that
// has left this stage meanwhile is skipped.
void Stage::sendTouchOutside(const std::vector<NodePtr>& beganChain, const std::vector<NodePtr>& endChain, int id,
                             Point p) {
  for (const auto& n : beganChain) {
    // With a begin chain of knob, panel and an end chain of panel, only the knob hears it. The
    // stage is checked per node because an earlier handler may have removed a later one.
    if (inChain(endChain, n.get()) || n->stage() != this) continue;
    TouchEvent e(TouchEvent::TOUCH_RELEASE_OUTSIDE, false, id, id == 0, p.x, p.y);
    n->dispatchToTargetOnly(e);
  }
}

// Over/out go to the nodes themselves and bubble; roll over/out go, without bubbling, to
// each ancestor-or-self the pointer entered or left: moving from a node onto its own
// child leaves no roll-out on the node.
void Stage::updateOver(Point p) {
  NodePtr target = hitTarget(p);
  NodePtr old = m_input->over.lock();
  if (target == old) return;
  std::vector<NodePtr> oldChain;
  for (auto& w : m_input->overChain)
    if (auto n = w.lock()) oldChain.push_back(std::move(n));
  std::vector<NodePtr> newChain = chainOf(target, this);
  // Stored before any dispatch, so a handler that moves the pointer again compares against the new
  // target.
  m_input->over = target;
  m_input->overChain.assign(newChain.begin(), newChain.end());

  // Moving from child B up to its parent A gives old chain B, A and new chain A: B gets MOUSE_OUT
  // and ROLL_OUT, A gets MOUSE_OVER but no ROLL_OVER, as it was never left.
  if (old && old.get() != this) sendMouse(old, MouseEvent::MOUSE_OUT, true, p, target.get());
  for (auto& n : oldChain)
    if (!inChain(newChain, n.get())) sendMouse(n, MouseEvent::ROLL_OUT, false, p, target.get());
  if (target.get() != this) sendMouse(target, MouseEvent::MOUSE_OVER, true, p, old.get());
  for (auto it = newChain.rbegin(); it != newChain.rend(); ++it)
    if (!inChain(oldChain, it->get())) sendMouse(*it, MouseEvent::ROLL_OVER, false, p, old.get());
}

void Stage::pointerDown(int touchId, Point p) {
  NodePtr hold = selfPtr();
  bool primary = touchId == 0;
  if (!primary && !touchMode()) return;
  if (primary) {
    m_pointer = p;
    m_pointerDown = true;
    // Followers move before the hit test, so a dragged node is tested where it now is.
    updateFollowers();
    updateOver(p);
  }
  // Tested again because handlers run by updateOver may have changed the tree.
  NodePtr target = hitTarget(p);
  if (touchMode()) {
    m_input->touches[touchId] = {target, p};
    sendTouch(target, TouchEvent::TOUCH_BEGIN, touchId, p);
  }
  if (primary) {
    m_input->pressed = target;
    sendMouse(target, MouseEvent::MOUSE_DOWN, true, p);
  }
}

void Stage::pointerMove(int touchId, Point p) {
  NodePtr hold = selfPtr();
  bool primary = touchId == 0;
  if (!primary && !touchMode()) return;
  if (primary) {
    m_pointer = p;
    updateFollowers();
    updateOver(p);
  }
  NodePtr target = hitTarget(p);
  // A point that never went down has no entry and sends no TOUCH_MOVE. The iterator is not used
  // after the dispatch, whose handlers may erase the entry.
  if (auto t = m_input->touches.find(touchId); t != m_input->touches.end()) {
    t->second.at = p;
    if (touchMode()) sendTouch(target, TouchEvent::TOUCH_MOVE, touchId, p);
  }
  if (primary) sendMouse(target, MouseEvent::MOUSE_MOVE, true, p);
}

void Stage::pointerUp(int touchId, Point p) {
  NodePtr hold = selfPtr();
  bool primary = touchId == 0;
  if (!primary && !touchMode()) return;
  if (primary) {
    m_pointer = p;
    m_pointerDown = false;
    updateFollowers();
  }
  NodePtr target = hitTarget(p);
  auto began = m_input->touches.find(touchId);
  if (began != m_input->touches.end()) {
    NodePtr start = began->second.began.lock();
    m_input->touches.erase(began);
    if (touchMode()) {
      // Both chains as they stand at the lift, before any handler moves the tree.
      const std::vector<NodePtr> startChain = chainOf(start, this), endChain = chainOf(target, this);
      sendTouch(target, TouchEvent::TOUCH_END, touchId, p);
      if (start && start == target) sendTouch(target, TouchEvent::TOUCH_TAP, touchId, p);
      sendTouchOutside(startChain, endChain, touchId, p);
    }
  }
  if (!primary) return;
  NodePtr pressed = m_input->pressed.lock();
  // Cleared before MOUSE_UP, so a press begun by a handler is not wiped; the local pointer keeps
  // the node for the checks below.
  m_input->pressed.reset();
  sendMouse(target, MouseEvent::MOUSE_UP, true, p);
  if (pressed && pressed == target) {
    sendMouse(target, MouseEvent::CLICK, true, p);
  } else if (pressed && pressed->stage() == this) {
    // A release on a descendant of the pressed node gives neither CLICK nor RELEASE_OUTSIDE.
    auto* c = dynamic_cast<DisplayObjectContainer*>(pressed.get());
    if (!c || !c->contains(target.get())) sendMouse(pressed, MouseEvent::RELEASE_OUTSIDE, true, p);
  }
  updateOver(p);
}

void Stage::cancelTouch(int touchId) {
  NodePtr hold = selfPtr();
  if (auto t = m_input->touches.find(touchId); t != m_input->touches.end()) {
    NodePtr start = t->second.began.lock();
    // Copied out because erasing the entry destroys it.
    const Point at = t->second.at;
    m_input->touches.erase(t);
    if (touchMode()) sendTouch(start && start->stage() == this ? start : hold, TouchEvent::TOUCH_CANCEL, touchId, at);
  }
  // The primary press is tracked apart from the touches, so it is ended here even when no touch
  // was recorded.
  if (touchId != 0 || !m_pointerDown) return;
  m_pointerDown = false;
  NodePtr pressed = m_input->pressed.lock();
  m_input->pressed.reset();
  sendMouse(hold, MouseEvent::MOUSE_UP, true, m_pointer);
  if (pressed && pressed.get() != this && pressed->stage() == this)
    sendMouse(pressed, MouseEvent::RELEASE_OUTSIDE, true, m_pointer);
}

void Stage::cancelTouches() {
  // Walks a copy of the ids, since each cancel erases from the map; an id already gone is ignored.
  // The primary point goes last and unconditionally, as its press may have no touch entry.
  for (int id : touchesDown())
    if (id != 0) cancelTouch(id);
  cancelTouch(0);
}

std::vector<int> Stage::touchesDown() const {
  std::vector<int> ids;
  for (const auto& [id, t] : m_input->touches) ids.push_back(id);
  return ids;
}

std::optional<Point> Stage::touchAt(int touchId) const {
  auto it = m_input->touches.find(touchId);
  if (it == m_input->touches.end()) return std::nullopt;
  return it->second.at;
}

}  // namespace runtime
