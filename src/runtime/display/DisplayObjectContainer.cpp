/*
 * Keeps an ordered list of shared-owned children and keeps their parent links in step with it.
 * Inserting and removing go through addChildAt and removeChildAt, reordering through setChildIndex
 * and swapChildrenAt; all four call mutableChildren before changing the list. Listeners run in the
 * middle of an insert or removal and may change the tree, so parents, indices and the stage are
 * read again after a dispatch. tellStage carries the stage notices down the subtree.
 */
#include "runtime/display/DisplayObjectContainer.h"

#include <algorithm>
#include <stdexcept>

#include "runtime/display/Stage.h"

namespace runtime {

DisplayObjectContainer::DisplayObjectContainer() : m_children(std::make_shared<std::vector<NodePtr>>()) {
  m_container = this;
}

// Children can outlive the container through other owners, so their parent link is cleared here
// rather than left pointing at a destroyed object.
DisplayObjectContainer::~DisplayObjectContainer() {
  for (auto& c : *m_children)
    if (c->parent() == this) c->setParent(nullptr);
}

// A snapshot from children() shares this vector, which shows as a use count above 1; the list is
// then copied and the snapshot keeps the old one. Changing the vector without this call would
// invalidate the iterators of a walk in progress.
void DisplayObjectContainer::mutableChildren() {
  if (m_children.use_count() > 1) m_children = std::make_shared<std::vector<NodePtr>>(*m_children);
}

NodePtr DisplayObjectContainer::addChild(NodePtr child) {
  int at = numChildren();
  // A node already here is moved, not inserted, so the last valid index is one lower: with 3
  // children it is 2, not 3.
  if (child && child->parent() == this) --at;
  return addChildAt(std::move(child), at);
}

NodePtr DisplayObjectContainer::addChildAt(NodePtr child, int index) {
  if (!child) throw std::invalid_argument("addChildAt: null child");
  if (child.get() == this) throw std::invalid_argument("addChildAt: a node cannot contain itself");
  // Only a container can be an ancestor, so a leaf skips this check.
  if (auto* asContainer = dynamic_cast<DisplayObjectContainer*>(child.get());
      asContainer && asContainer->contains(this))
    throw std::invalid_argument("addChildAt: a node cannot contain its ancestor");
  if (child->parent() == this) {
    setChildIndex(child, index);
    return child;
  }
  if (index < 0 || index > numChildren()) throw std::out_of_range("addChildAt: index out of range");
  if (child->parent()) {
    child->parent()->removeChild(child);
    // A REMOVED listener may have re-parented it already; the caller's wish still wins.
    if (child->parent()) child->parent()->removeChild(child);
    // Listeners may have shrunk this list too: index 3 with 2 children left becomes 2, an append.
    index = std::min(index, numChildren());
  }
  mutableChildren();
  m_children->insert(m_children->begin() + index, child);
  child->setParent(this);
  invalidate();
  Event added(Event::ADDED, true);
  child->dispatchEvent(added);
  if (Stage* s = stage(); s && child->parent() == this) tellStage(child, s, true);
  return child;
}

NodePtr DisplayObjectContainer::removeChild(const NodePtr& child) { return removeChild(child.get()); }

NodePtr DisplayObjectContainer::removeChild(DisplayObject* child) {
  int i = getChildIndex(child);
  if (i < 0) throw std::invalid_argument("removeChild: not a child of this container");
  return removeChildAt(i);
}

NodePtr DisplayObjectContainer::removeChildAt(int index) {
  if (index < 0 || index >= numChildren()) throw std::out_of_range("removeChildAt: index out of range");
  // This copy keeps the node alive through the listeners and for the caller.
  NodePtr child = (*m_children)[static_cast<std::size_t>(index)];
  // These notices go out while the node is still in place.
  Event removed(Event::REMOVED, true);
  child->dispatchEvent(removed);
  // tellStage compares each node's stage() with s, so it has to run before the parent link is
  // cleared.
  if (Stage* s = stage(); s && child->parent() == this) tellStage(child, s, false);
  // Listeners may have shifted the list: if one removed index 0, a node from index 2 is now at 1.
  int now = getChildIndex(child.get());
  if (now < 0) return child;  // a listener took it out already
  mutableChildren();
  m_children->erase(m_children->begin() + now);
  child->setParent(nullptr);
  invalidate();
  return child;
}

void DisplayObjectContainer::removeChildren() {
  while (numChildren() > 0) removeChildAt(numChildren() - 1);
}

int DisplayObjectContainer::numChildren() const { return static_cast<int>(m_children->size()); }

NodePtr DisplayObjectContainer::getChildAt(int index) const {
  if (index < 0 || index >= numChildren()) return nullptr;
  return (*m_children)[static_cast<std::size_t>(index)];
}

NodePtr DisplayObjectContainer::getChildByName(const std::string& name) const {
  for (auto& c : *m_children)
    if (c->name() == name) return c;
  return nullptr;
}

int DisplayObjectContainer::getChildIndex(const DisplayObject* child) const {
  for (std::size_t i = 0; i < m_children->size(); ++i)
    if ((*m_children)[i].get() == child) return static_cast<int>(i);
  return -1;
}

// The index is the position after the move: in A B C D, moving A to 2 leaves B C D and then gives
// B C A D.
void DisplayObjectContainer::setChildIndex(const NodePtr& child, int index) {
  int from = getChildIndex(child.get());
  if (from < 0) throw std::invalid_argument("setChildIndex: not a child of this container");
  if (index < 0 || index >= numChildren()) throw std::out_of_range("setChildIndex: index out of range");
  if (from == index) return;
  mutableChildren();
  auto& v = *m_children;
  NodePtr keep = v[static_cast<std::size_t>(from)];
  v.erase(v.begin() + from);
  v.insert(v.begin() + index, keep);
  invalidate();
}

void DisplayObjectContainer::swapChildren(const NodePtr& a, const NodePtr& b) {
  int ia = getChildIndex(a.get()), ib = getChildIndex(b.get());
  if (ia < 0 || ib < 0) throw std::invalid_argument("swapChildren: not a child of this container");
  swapChildrenAt(ia, ib);
}

void DisplayObjectContainer::swapChildrenAt(int a, int b) {
  if (a < 0 || b < 0 || a >= numChildren() || b >= numChildren())
    throw std::out_of_range("swapChildrenAt: index out of range");
  if (a == b) return;
  mutableChildren();
  std::swap((*m_children)[static_cast<std::size_t>(a)], (*m_children)[static_cast<std::size_t>(b)]);
  invalidate();
}

// A null or foreign child throws in setChildIndex before the index is checked, so the -1 of an
// empty container is never used.
void DisplayObjectContainer::bringToFront(const NodePtr& child) { setChildIndex(child, numChildren() - 1); }

bool DisplayObjectContainer::contains(const DisplayObject* node) const {
  for (const DisplayObject* n = node; n; n = n->parent())
    if (n == this) return true;
  return false;
}

// The walk in tellStage does the notices; nothing more to do per container.
void DisplayObjectContainer::joinedStage() {}
void DisplayObjectContainer::leftStage() {}

// Stage notices go parent first; a node is told once per joining (a listener that moves
// nodes around while the walk runs cannot make it tell a node twice).
void DisplayObjectContainer::tellStage(const NodePtr& node, Stage* stage, bool joining) {
  auto* container = dynamic_cast<DisplayObjectContainer*>(node.get());
  // Taken before the node's own notice: children it adds there get their own notice.
  auto kids = container ? container->children() : nullptr;
  if (node->stage() != stage) return;  // it moved away meanwhile
  node->tellStageChange(joining);
  if (!kids) return;
  for (auto& k : *kids)
    if (k->parent() == container) tellStage(k, stage, joining);
}

}  // namespace runtime
