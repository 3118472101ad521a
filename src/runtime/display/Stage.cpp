#include "runtime/display/Stage.h"

#include <algorithm>

#include "runtime/display/FrameRegistry.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/StageInput.h"

namespace runtime {

namespace {
// Pre-order walk over snapshots of the child lists; a node that left its parent while
// the walk ran is skipped with its subtree. `visit` runs before the children are taken,
// so children it makes are walked too.
template <class Visit>
void walk(const NodePtr& node, Visit& visit) {
  visit(node);
  auto* c = dynamic_cast<DisplayObjectContainer*>(node.get());
  if (!c) return;
  auto kids = c->children();
  for (auto& k : *kids)
    if (k->parent() == c) walk(k, visit);
}

template <class Visit>
void walkChildren(DisplayObjectContainer& root, Visit visit) {
  auto kids = root.children();
  for (auto& k : *kids)
    if (k->parent() == &root) walk(k, visit);
}
}  // namespace

Stage::Stage(double width, double height, double frameRate)
    : m_width(width), m_height(height), m_frameRate(frameRate), m_input(std::make_unique<Input>()) {}

Stage::~Stage() = default;

NodePtr Stage::selfPtr() {
  NodePtr held = weak_from_this().lock();
  // A stage on the stack (tests) is handed out unowned.
  return held ? held : NodePtr(NodePtr{}, this);
}

void Stage::advanceFrame() {
  NodePtr hold = selfPtr();
  // The tree is walked only while some clip plays or waits for its frame's actions.
  if (MovieClip::busyCount() > 0) {
    walkChildren(*this, [](const NodePtr& n) {
      if (auto* clip = dynamic_cast<MovieClip*>(n.get())) clip->advanceTimeline();
    });
  }
  // Every live node with an ENTER_FRAME listener hears it, on the stage or off any stage;
  // nodes on another stage hear it from that stage.
  for (auto& weak : frameregistry::snapshot()) {
    NodePtr node = weak.lock();
    if (!node || !node->hasEventListener(Event::ENTER_FRAME)) continue;
    Stage* s = node->stage();
    if (s && s != this) continue;
    Event e(Event::ENTER_FRAME);
    node->dispatchToTargetOnly(e);
  }
  if (MovieClip::busyCount() > 0) {
    walkChildren(*this, [](const NodePtr& n) {
      if (auto* clip = dynamic_cast<MovieClip*>(n.get())) clip->runPendingFrameActions();
    });
  }
  updateFollowers();
}

void Stage::attachToPointer(const NodePtr& node, bool lockCenter) {
  if (!node) return;
  detachFromPointer(node.get());
  Input::Follower f{node, {}, std::nullopt, false};
  if (!lockCenter) {
    Point at = node->parent() ? node->parent()->globalToLocal(m_pointer) : m_pointer;
    f.offset = {node->x() - at.x, node->y() - at.y};
  }
  m_input->followers.push_back(std::move(f));
  updateFollowers();
}

void Stage::detachFromPointer(const DisplayObject* node) {
  std::erase_if(m_input->followers,
                [node](const Input::Follower& f) { return !f.drag && f.node.lock().get() == node; });
}

void Stage::startDrag(const NodePtr& node, bool lockCenter, const Rect* bounds) {
  if (!node) return;
  std::erase_if(m_input->followers, [](const Input::Follower& f) { return f.drag; });
  Input::Follower f{node, {}, bounds ? std::optional<Rect>(*bounds) : std::nullopt, true};
  if (!lockCenter) {
    Point at = node->parent() ? node->parent()->globalToLocal(m_pointer) : m_pointer;
    f.offset = {node->x() - at.x, node->y() - at.y};
  }
  m_input->followers.push_back(std::move(f));
  updateFollowers();
}

void Stage::stopDrag(const DisplayObject* node) {
  std::erase_if(m_input->followers, [node](const Input::Follower& f) { return f.drag && f.node.lock().get() == node; });
}

NodePtr Stage::dragged() const {
  for (auto& f : m_input->followers)
    if (f.drag) return f.node.lock();
  return nullptr;
}

void Stage::updateFollowers() {
  std::erase_if(m_input->followers, [](const Input::Follower& f) { return f.node.expired(); });
  auto followers = m_input->followers;  // setX may run code that changes the list
  for (auto& f : followers) {
    NodePtr node = f.node.lock();
    if (!node || node->stage() != this) continue;
    Point at = node->parent() ? node->parent()->globalToLocal(m_pointer) : m_pointer;
    double x = at.x + f.offset.x, y = at.y + f.offset.y;
    if (f.bounds) {
      x = std::clamp(x, f.bounds->left(), std::max(f.bounds->left(), f.bounds->right()));
      y = std::clamp(y, f.bounds->top(), std::max(f.bounds->top(), f.bounds->bottom()));
    }
    node->setX(x);
    node->setY(y);
  }
}

NodePtr Stage::findTarget(const NodePtr& node, Point p, const Matrix& toRoot) {
  if (!node->visible() || node->isMask() || !node->maskAllows(p)) return nullptr;
  auto* c = dynamic_cast<DisplayObjectContainer*>(node.get());
  if (c && !c->mouseChildren()) {
    // Hits on the children count as hits on the container.
    return node->mouseEnabled() && node->hitShape(p, toRoot, true) ? node : nullptr;
  }
  if (c) {
    auto kids = c->children();
    for (auto it = kids->rbegin(); it != kids->rend(); ++it)
      if (NodePtr hit = findTarget(*it, p, (*it)->transform().concat(toRoot))) return hit;
  }
  if (node->mouseEnabled() && node->hitTestContent(toRoot.inverted().apply(p))) return node;
  return nullptr;
}

NodePtr Stage::hitTarget(Point p) {
  Matrix root = transform();
  auto kids = children();
  for (auto it = kids->rbegin(); it != kids->rend(); ++it)
    if (NodePtr hit = findTarget(*it, p, (*it)->transform().concat(root))) return hit;
  return selfPtr();
}

bool Stage::wantsHandCursor() const {
  NodePtr target = const_cast<Stage*>(this)->hitTarget(m_pointer);
  // The nearest sprite in button mode decides.
  for (DisplayObject* n = target.get(); n; n = n->parent())
    if (auto* s = dynamic_cast<Sprite*>(n); s && s->buttonMode()) return s->useHandCursor();
  return false;
}

}  // namespace runtime
