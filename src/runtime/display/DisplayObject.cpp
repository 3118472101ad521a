/*
 * Places nodes in a tree and answers bounds, hit-test and cache questions about them. Setters
 * store plain values and, on a change, mark cached matrices stale and stamp the node and its
 * ancestors with a new revision; matrices are rebuilt only when next asked for. Bounds and shape
 * tests walk down the tree, carrying a matrix from the current node to the target space. A mask
 * and the node it masks point at each other, and revisions cross that link as well as climbing to
 * parents.
 */
#include "runtime/display/DisplayObject.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/display/FrameRegistry.h"
#include "runtime/display/Stage.h"

namespace runtime {

namespace {
// One counter for all nodes, so a revision value never repeats between nodes.
std::uint64_t g_revisionClock = 0;
// Raised whenever any node's transform or parent changes: concatenated matrices made
// since the last raise are still good.
std::uint64_t g_placementClock = 1;

// The order is scale, turn, move. Turning before an uneven scale would skew the node, and moving
// first would scale and turn its position too.
Matrix compose(double sx, double sy, double rot, double x, double y) {
  return Matrix::scaling(sx, sy).concat(Matrix::rotationDegrees(rot)).concat(Matrix::translation(x, y));
}

// 270 becomes -90 and -180 becomes 180, so equal turns compare equal in the setters. Infinite or
// NaN angles become 0.
double normaliseDegrees(double d) {
  if (!std::isfinite(d)) return 0;
  d = std::fmod(d, 360.0);
  if (d > 180) d -= 360;
  if (d <= -180) d += 360;
  return d;
}
}  // namespace

namespace {
std::size_t g_liveNodes = 0;
}  // namespace

DisplayObject::DisplayObject() {
  m_revision = m_contentRevision = ++g_revisionClock;
  ++g_liveNodes;
}

DisplayObject::~DisplayObject() {
  --g_liveNodes;
  if (m_enterFrameListed) frameregistry::remove(this);
  // The mask may outlive this node through other owners, so its plain back pointer is cleared.
  if (m_mask) m_mask->m_maskOwner = nullptr;
}

std::size_t DisplayObject::liveCount() { return g_liveNodes; }

bool DisplayObject::hasMarker(const std::string& marker) const {
  return std::find(m_markers.begin(), m_markers.end(), marker) != m_markers.end();
}

void DisplayObject::addMarker(std::string marker) {
  if (!hasMarker(marker)) m_markers.push_back(std::move(marker));
}

void DisplayObject::claimTransform() { m_placedByCode = true; }

// Stamps the whole climb with one value r, which lets the mask checks see what this change has
// already reached.
void DisplayObject::raiseChain(DisplayObject* from, std::uint64_t r) {
  for (DisplayObject* n = from; n; n = n->m_parent) {
    n->m_revision = n->m_contentRevision = r;
    // A mask's change alters the look of the node it masks (bounded: masks may chain).
    if (n->m_maskOwner && n->m_maskOwner->m_revision != r) {
      // This inner loop follows parents only, not further mask links, so nodes that mask each
      // other cannot keep it going forever.
      for (DisplayObject* o = n->m_maskOwner; o; o = o->m_parent) o->m_revision = o->m_contentRevision = r;
    }
  }
}

void DisplayObject::invalidate() { raiseChain(this, ++g_revisionClock); }

// Alpha and visibility pass moved as false: they change the look but leave the cached matrices of
// this node and its descendants good.
void DisplayObject::invalidatePlacement(bool moved) {
  if (moved) {
    m_transformValid = false;
    ++g_placementClock;
  }
  std::uint64_t r = ++g_revisionClock;
  m_revision = r;
  // The parent's content holds this node's place; the node this one masks shows it too.
  raiseChain(m_parent, r);
  // When the mask is a child of the node it masks, the climb from the parent has already stamped
  // the owner with r and this is skipped.
  if (m_maskOwner && m_maskOwner->m_revision != r) raiseChain(m_maskOwner, r);
}

void DisplayObject::setX(double v) {
  // Claims even when the value stays the same, so setting a node to where it already stands still
  // takes it from the timeline. The other transform setters and setAlpha do likewise.
  claimTransform();
  if (v != m_x) {
    m_x = v;
    invalidatePlacement();
  }
}
void DisplayObject::setY(double v) {
  claimTransform();
  if (v != m_y) {
    m_y = v;
    invalidatePlacement();
  }
}
void DisplayObject::setScaleX(double v) {
  claimTransform();
  if (v != m_scaleX) {
    m_scaleX = v;
    invalidatePlacement();
  }
}
void DisplayObject::setScaleY(double v) {
  claimTransform();
  if (v != m_scaleY) {
    m_scaleY = v;
    invalidatePlacement();
  }
}
void DisplayObject::setRotation(double degrees) {
  claimTransform();
  double r = normaliseDegrees(degrees);
  if (r != m_rotation) {
    m_rotation = r;
    invalidatePlacement();
  }
}
void DisplayObject::setAlpha(double v) {
  claimTransform();
  v = std::clamp(v, 0.0, 1.0);
  if (v != m_alpha) {
    m_alpha = v;
    invalidatePlacement(false);
  }
}
// Unlike setAlpha this does not claim the node, so hiding it leaves the timeline in charge of its
// place.
void DisplayObject::setVisible(bool v) {
  if (v != m_visible) {
    m_visible = v;
    invalidatePlacement(false);
  }
}

Matrix DisplayObject::placementMatrix(double scaleX, double scaleY, double rotation, double x, double y) {
  return compose(scaleX, scaleY, normaliseDegrees(rotation), x, y);
}

const Matrix& DisplayObject::transform() const {
  if (!m_transformValid) {
    m_transform = compose(m_scaleX, m_scaleY, m_rotation, m_x, m_y);
    m_transformValid = true;
  }
  return m_transform;
}

// A new parent changes the matrix to the root but not the local one, so only the placement clock
// is raised.
void DisplayObject::setParent(DisplayObjectContainer* p) {
  m_parent = p;
  ++g_placementClock;
}

void DisplayObject::setTransform(const Matrix& m) {
  claimTransform();
  setTimelineTransform(m, m_alpha);
}

// Splits a matrix into the stored values. Scale X is the length of the x axis and so never
// negative; a mirror shows up in scale Y. With a = -1, d = 1 and the rest 0, the result is scale X
// 1, turn 180, scale Y -1. Skew is dropped, as no field holds it.
void DisplayObject::setTimelineTransform(const Matrix& m, double alpha) {
  double sx = std::hypot(m.a, m.b);
  double rot = sx > 0 ? std::atan2(m.b, m.a) * 180.0 / std::numbers::pi : 0;
  double rad = rot * std::numbers::pi / 180.0;
  double sy = m.d * std::cos(rad) - m.c * std::sin(rad);
  setTimelineValues(m.tx, m.ty, sx, sy, rot, alpha);
}

void DisplayObject::setTimelineValues(double x, double y, double sx, double sy, double rot, double alpha) {
  rot = normaliseDegrees(rot);
  alpha = std::clamp(alpha, 0.0, 1.0);
  // A timeline that repeats the same pose leaves revisions and cached matrices alone. A real
  // change of several values raises the revision once.
  if (x == m_x && y == m_y && sx == m_scaleX && sy == m_scaleY && rot == m_rotation && alpha == m_alpha) return;
  m_x = x;
  m_y = y;
  m_scaleX = sx;
  m_scaleY = sy;
  m_rotation = rot;
  m_alpha = alpha;
  invalidatePlacement();
}

// Child boxes go straight to the target space through one combined matrix; boxing them here first
// and then turning that box would enlarge the result. Hidden children count, masks do not.
Rect DisplayObject::boundsIn(const Matrix& toTarget) const {
  Rect r;
  Rect own = contentBounds();
  if (!own.isEmpty()) r = toTarget.apply(own);
  if (auto* c = m_container) {
    for (auto& child : *c->children()) {
      if (child->isMask()) continue;
      r = r.united(child->boundsIn(child->transform().concat(toTarget)));
    }
  }
  return r;
}

double DisplayObject::width() const { return boundsIn(transform()).width; }
double DisplayObject::height() const { return boundsIn(transform()).height; }

namespace {
// Finds the magnitude of one scale factor that gives the wanted extent. The extent of a
// transformed box is piecewise linear in a scale factor, so Newton steps settle quickly.
double solveScale(double start, double want, const std::function<double(double)>& extentAt) {
  // Works on the magnitude; callers put the sign back. The tiny minimum keeps a node at scale 0
  // able to grow again. For a box 100 wide at scale 1 and a wanted 50, the excess is 50 and the
  // slope 100, so one step lands on 0.5.
  double s = std::max(std::abs(start), 1e-9);
  for (int i = 0; i < 12; ++i) {
    double f = extentAt(s) - want;
    if (std::abs(f) < 1e-9) break;
    double h = std::max(1e-6, s * 1e-6);
    double slope = (extentAt(s + h) - extentAt(s)) / h;
    // A flat extent means this factor cannot change it; the caller sees the remaining miss and
    // tries the other axis.
    if (slope <= 1e-12) break;
    s = std::max(0.0, s - f / slope);
  }
  return s;
}
}  // namespace

void DisplayObject::setWidth(double w) {
  // Returns before claiming, so an ignored call does not take the node from its timeline.
  if (boundsIn(Matrix{}).isEmpty() || w < 0) return;
  claimTransform();
  double sxSign = m_scaleX < 0 ? -1 : 1, sySign = m_scaleY < 0 ? -1 : 1;
  auto byX = [&](double s) { return boundsIn(compose(sxSign * s, m_scaleY, m_rotation, m_x, m_y)).width; };
  double sx = sxSign * solveScale(m_scaleX, w, byX);
  // Turned near 90 degrees the width comes from the other axis; take that one then.
  if (std::abs(byX(std::abs(sx)) - w) > 1e-6) {
    auto byY = [&](double s) { return boundsIn(compose(m_scaleX, sySign * s, m_rotation, m_x, m_y)).width; };
    double sy = sySign * solveScale(m_scaleY, w, byY);
    // The other axis wins only if it comes nearer. A 100 by 20 box turned 90 degrees is 20 wide
    // whatever scale X is, so a wanted width of 40 sets scale Y to 2.
    if (std::abs(byY(std::abs(sy)) - w) < std::abs(byX(std::abs(sx)) - w)) {
      setScaleY(sy);
      return;
    }
  }
  setScaleX(sx);
}

// Mirrors setWidth: scale Y is solved first, and scale X is used instead only when it comes nearer
// to h.
void DisplayObject::setHeight(double h) {
  if (boundsIn(Matrix{}).isEmpty() || h < 0) return;
  claimTransform();
  double sxSign = m_scaleX < 0 ? -1 : 1, sySign = m_scaleY < 0 ? -1 : 1;
  auto byY = [&](double s) { return boundsIn(compose(m_scaleX, sySign * s, m_rotation, m_x, m_y)).height; };
  double sy = sySign * solveScale(m_scaleY, h, byY);
  if (std::abs(byY(std::abs(sy)) - h) > 1e-6) {
    auto byX = [&](double s) { return boundsIn(compose(sxSign * s, m_scaleY, m_rotation, m_x, m_y)).height; };
    double sx = sxSign * solveScale(m_scaleX, h, byX);
    if (std::abs(byX(std::abs(sx)) - h) < std::abs(byY(std::abs(sy)) - h)) {
      setScaleX(sx);
      return;
    }
  }
  setScaleY(sy);
}

const Matrix& DisplayObject::concatenatedMatrix() const {
  // The clock starts at 1 and stamps at 0, so a new node computes its matrix on first use. A move
  // anywhere makes all stamps stale; the recursion then refreshes the ancestors too, and siblings
  // reuse their work.
  if (m_worldStamp != g_placementClock) {
    m_world = m_parent ? transform().concat(m_parent->concatenatedMatrix()) : transform();
    m_worldStamp = g_placementClock;
  }
  return m_world;
}

Point DisplayObject::localToGlobal(Point p) const { return concatenatedMatrix().apply(p); }
Point DisplayObject::globalToLocal(Point p) const { return concatenatedMatrix().inverted().apply(p); }

Rect DisplayObject::getBounds(const DisplayObject* targetSpace) const {
  if (!targetSpace || targetSpace == this) return boundsIn(Matrix{});
  // Goes up to the root and back down into the target, so both nodes need the same root for the
  // result to mean anything.
  return boundsIn(concatenatedMatrix().concat(targetSpace->concatenatedMatrix().inverted()));
}

Matrix DisplayObject::maskToRoot() const {
  if (!m_mask->m_parent && m_parent) return m_mask->transform().concat(m_parent->concatenatedMatrix());
  return m_mask->concatenatedMatrix();
}

bool DisplayObject::maskAllows(Point stagePoint) const {
  if (!m_mask) return true;
  // Visibility is not honoured here, so a hidden mask still masks.
  return m_mask->hitShape(stagePoint, maskToRoot(), false);
}

// The node's own mask comes first because it cuts off the children as well. Matrices are built
// downwards from toRoot instead of read from concatenatedMatrix(), so a mask off the display list
// can be tested where maskToRoot() puts it.
bool DisplayObject::hitShape(Point stagePoint, const Matrix& toRoot, bool honourVisible) const {
  if (honourVisible && !m_visible) return false;
  if (!maskAllows(stagePoint)) return false;
  if (hitTestContent(toRoot.inverted().apply(stagePoint))) return true;
  if (auto* c = m_container) {
    auto kids = c->children();
    for (auto it = kids->rbegin(); it != kids->rend(); ++it) {
      const auto& child = *it;
      if (!child->isMask() && child->hitShape(stagePoint, child->transform().concat(toRoot), honourVisible))
        return true;
    }
  }
  return false;
}

bool DisplayObject::hitTestPoint(double stageX, double stageY, bool shapeFlag) const {
  Point p{stageX, stageY};
  if (shapeFlag) return hitShape(p, concatenatedMatrix(), false);
  return boundsIn(concatenatedMatrix()).contains(p);
}

bool DisplayObject::hitTestObject(const DisplayObject& other) const {
  return boundsIn(concatenatedMatrix()).intersects(other.boundsIn(other.concatenatedMatrix()));
}

Stage* DisplayObject::stage() const {
  const DisplayObject* root = this;
  while (root->m_parent) root = root->m_parent;
  // Gives null when the topmost node is not a Stage; a Stage asked for its own stage returns
  // itself.
  return dynamic_cast<Stage*>(const_cast<DisplayObject*>(root));
}

void DisplayObject::removeFromParent() {
  if (m_parent) m_parent->removeChild(this);
}

void DisplayObject::setFilters(std::vector<std::shared_ptr<Filter>> f) {
  if (f.empty() && m_filters.empty()) return;  // nothing to take off: the look stays
  m_filters = std::move(f);
  invalidate();
}

void DisplayObject::setMask(std::shared_ptr<DisplayObject> m) {
  if (m.get() == this) return;
  if (m_mask == m) return;
  if (m_mask) m_mask->m_maskOwner = nullptr;
  m_mask = std::move(m);
  if (m_mask) {
    // A mask serves one node at a time. The old owner lets go first, because its setMask(nullptr)
    // clears m_maskOwner and would wipe the new link if that were already set.
    if (m_mask->m_maskOwner) m_mask->m_maskOwner->setMask(nullptr);
    m_mask->m_maskOwner = this;
    // The mask itself stops being drawn, so pictures cached by its own ancestors must be redone
    // too.
    m_mask->invalidate();
  }
  invalidate();
}

// Lists the ancestors from the parent up to the root, leaving this node out. Holding them keeps a
// listener that takes nodes off the tree from destroying those still in the list.
void DisplayObject::propagationPath(std::vector<std::shared_ptr<EventDispatcher>>& out) const {
  for (DisplayObjectContainer* p = m_parent; p; p = p->parent()) {
    std::shared_ptr<EventDispatcher> held = p->weak_from_this().lock();
    // A root that is not shared-owned (a stage on the stack) is still passed, unheld.
    if (!held) held = std::shared_ptr<EventDispatcher>(std::shared_ptr<EventDispatcher>{}, p);
    out.push_back(std::move(held));
  }
}

void DisplayObject::tellStageChange(bool joining) {
  if (m_stageNotified == joining) return;
  // Set before dispatching, so a listener that leads to the same call again does not get the event
  // twice.
  m_stageNotified = joining;
  Event e(joining ? Event::ADDED_TO_STAGE : Event::REMOVED_FROM_STAGE);
  dispatchEvent(e);
  if (joining) joinedStage();
  else leftStage();
}

void DisplayObject::listenersChanged(const std::string& type) {
  if (type != Event::ENTER_FRAME) return;
  // Only the change between no listener and some listener touches the registry, so a second one
  // does not list the node twice. The destructor relies on the flag to know whether to take the
  // node out.
  bool listens = hasEventListener(Event::ENTER_FRAME);
  if (listens && !m_enterFrameListed) frameregistry::add(this);
  if (!listens && m_enterFrameListed) frameregistry::remove(this);
  m_enterFrameListed = listens;
}

}  // namespace runtime
