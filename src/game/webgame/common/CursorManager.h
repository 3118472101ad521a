#pragma once
#include <memory>
#include <vector>

#include "runtime/display/DisplayObject.h"
#include "runtime/events/EventDispatcher.h"

namespace game {

// Swaps the prop that follows the finger (the hands item) with the system cursor while
// the pointer is over a registered control, so the player sees what they will press.
class CursorManager {
 public:
  static CursorManager& getInstance();

  void addStatic(const runtime::NodePtr& control);
  void addDynamic(const runtime::NodePtr& control);
  void removeStatic(const runtime::DisplayObject* control);
  void removeDynamic(const runtime::DisplayObject* control);
  void clearAllStatic();
  void clearAllDynamic();
  // None shows the system cursor at once.
  void addHandsItem(const runtime::NodePtr& item);
  runtime::NodePtr handsItem() const { return m_hands.lock(); }

 private:
  using Set = std::vector<std::weak_ptr<runtime::DisplayObject>>;
  void add(Set& set, const runtime::NodePtr& control);
  void remove(Set& set, const runtime::DisplayObject* control);
  void unlisten(runtime::DisplayObject& control);
  void onRollOver(runtime::Event& e);
  void onRollOut(runtime::Event& e);
  void onRemoved(runtime::Event& e);

  std::weak_ptr<runtime::DisplayObject> m_hands;
  Set m_static;
  Set m_dynamic;
  runtime::Connections m_listeners;
};

}  // namespace game
