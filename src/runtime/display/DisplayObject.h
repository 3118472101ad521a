#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "runtime/events/EventDispatcher.h"
#include "runtime/geom/Geom.h"

namespace runtime {

class Bitmap;
class DisplayObjectContainer;
class Graphics;
class Stage;
class Filter;
class DrawContext;

// Ownership: a parent holds its children with shared_ptr; a child knows its parent by a
// plain pointer that the parent clears on removal. Game lists hold nodes by shared_ptr;
// listeners, tweens and timers hold them weakly.
class DisplayObject : public EventDispatcher, public std::enable_shared_from_this<DisplayObject> {
 public:
  DisplayObject();
  ~DisplayObject() override;
  // Display nodes alive in the process, on a stage or not (the memory figures count them).
  static std::size_t liveCount();

  const std::string& name() const { return m_name; }
  void setName(std::string n) { m_name = std::move(n); }

  // The symbol (class) name this node was made from by the clip library, or empty.
  const std::string& className() const { return m_className; }
  void setClassName(std::string n) { m_className = std::move(n); }
  // Marker interfaces the library attaches by name (e.g. "IBox").
  bool hasMarker(const std::string& marker) const;
  void addMarker(std::string marker);

  double x() const { return m_x; }
  double y() const { return m_y; }
  double scaleX() const { return m_scaleX; }
  double scaleY() const { return m_scaleY; }
  double rotation() const { return m_rotation; }  // degrees, kept in (-180, 180]
  double alpha() const { return m_alpha; }
  bool visible() const { return m_visible; }
  void setX(double v);
  void setY(double v);
  void setScaleX(double v);
  void setScaleY(double v);
  void setRotation(double degrees);
  void setAlpha(double v);
  void setVisible(bool v);
  // Width and height of the bounds in the parent's space; setting them sets the scale.
  // setWidth changes scaleX so the bounds get that width (keeping its sign); turned so far
  // that scaleX cannot reach it (near 90 degrees) it changes scaleY instead. Likewise
  // setHeight. Empty nodes ignore both.
  // Virtual so that nodes with a box of their own (text fields) resize the box instead.
  virtual double width() const;
  virtual double height() const;
  virtual void setWidth(double w);
  virtual void setHeight(double h);

  // Local to parent. Kept until the node's place, scale or turn changes.
  const Matrix& transform() const;
  // The transform a node placed so would have (the rotation in degrees, any angle).
  static Matrix placementMatrix(double scaleX, double scaleY, double rotation, double x, double y);
  void setTransform(const Matrix& m);
  // Local to stage (or to the topmost ancestor when off the stage). Kept until any
  // node's transform or parent changes, so repeated hit tests in a frame reuse it.
  const Matrix& concatenatedMatrix() const;
  // The node's children, or null when it cannot have any.
  const DisplayObjectContainer* asContainer() const { return m_container; }
  // What drawing code asks of every node each frame, cheaper than a cast: the node as a
  // bitmap (or null), its own vector graphics (or null), and a drawing it shares with
  // other nodes (a symbol's art: its identity, with `version` telling its cuts apart; null
  // when its content is its own).
  virtual const Bitmap* asBitmap() const { return nullptr; }
  virtual const Graphics* ownGraphics() const { return nullptr; }
  virtual const void* sharedDrawing(std::uint64_t& version) const {
    (void)version;
    return nullptr;
  }
  Point localToGlobal(Point p) const;
  Point globalToLocal(Point p) const;
  Point stageToLocal(Point stagePoint) const override { return globalToLocal(stagePoint); }
  // Bounds of this node and its children in the space of `targetSpace` (itself when null).
  Rect getBounds(const DisplayObject* targetSpace) const;
  // Shape test with shapeFlag: the stage point lies on drawn pixels of this node or a
  // child (visibility is not looked at, masks are); without it: inside the stage
  // bounding box. Pointer targets (Stage::hitTarget) also skip hidden nodes.
  bool hitTestPoint(double stageX, double stageY, bool shapeFlag = false) const;
  // Bounds overlap test in stage coordinates.
  bool hitTestObject(const DisplayObject& other) const;

  DisplayObjectContainer* parent() const { return m_parent; }
  Stage* stage() const;
  bool onStage() const { return stage() != nullptr; }
  void removeFromParent();

  // Pointer input (every node here can be a target).
  bool mouseEnabled() const { return m_mouseEnabled; }
  void setMouseEnabled(bool v) { m_mouseEnabled = v; }

  const std::vector<std::shared_ptr<Filter>>& filters() const { return m_filters; }
  void setFilters(std::vector<std::shared_ptr<Filter>> f);
  const std::shared_ptr<DisplayObject>& mask() const { return m_mask; }
  void setMask(std::shared_ptr<DisplayObject> m);
  // Whether this node serves as another node's mask: it is then neither drawn nor hit.
  bool isMask() const { return m_maskOwner != nullptr; }
  // Whether a stage point lies inside this node's mask (true when it has none).
  bool maskAllows(Point stagePoint) const;
  // Where this node's mask stands: its units to the root's. A mask on the display list
  // stands where it is; one off the list stands in the space of this node's parent.
  // Only for a node with a mask; hit tests and drawing both place the mask with it.
  Matrix maskToRoot() const;

  // Set once code has moved, scaled, turned or faded the node: the timeline that placed
  // it stops overriding its transform and alpha from then on.
  bool placedByCode() const { return m_placedByCode; }
  // The timeline's own way to set the transform without claiming it.
  void setTimelineTransform(const Matrix& m, double alpha);

  // Raised on any change that alters how the node or a descendant looks (render caches).
  std::uint64_t revision() const { return m_revision; }
  // Raised on any change that alters how the node and its descendants look in the node's
  // own space: not by its own place, scale, turn, alpha or visibility (a cached picture
  // of the subtree stays good while only those change).
  std::uint64_t contentRevision() const { return m_contentRevision; }
  void invalidate();

  std::shared_ptr<DisplayObject> self() { return shared_from_this(); }
  template <class T>
  std::shared_ptr<T> as() {
    return std::dynamic_pointer_cast<T>(shared_from_this());
  }

  // The node's own drawn content (children excluded), in local units.
  virtual Rect contentBounds() const { return {}; }
  // Whether a local point lies on the node's own drawn content (children excluded).
  virtual bool hitTestContent(Point local) const {
    (void)local;
    return false;
  }
  // Draws the node's own content (children excluded) in local units.
  virtual void drawContent(DrawContext& ctx) const { (void)ctx; }

 protected:
  void propagationPath(std::vector<std::shared_ptr<EventDispatcher>>& out) const override;
  std::shared_ptr<EventDispatcher> keepAlive() override { return weak_from_this().lock(); }
  void listenersChanged(const std::string& type) override;
  // Called by containers as the node joins or leaves a parent / the stage.
  virtual void joinedStage() {}
  virtual void leftStage() {}
  // Set by containers on construction (a cast that hit tests and walks need often).
  DisplayObjectContainer* m_container = nullptr;

 private:
  friend class DisplayObjectContainer;
  friend class Stage;
  friend class MovieClip;
  // The timeline's keyed values, set as they are (a matrix would lose the sign split).
  void setTimelineValues(double x, double y, double sx, double sy, double rot, double alpha);
  void setParent(DisplayObjectContainer* p);
  void claimTransform();
  // The node's own transform (moved), alpha or visibility changed.
  void invalidatePlacement(bool moved = true);
  static void raiseChain(DisplayObject* from, std::uint64_t r);
  // Sends ADDED_TO_STAGE / REMOVED_FROM_STAGE once per change and runs the hook.
  void tellStageChange(bool joining);
  // Shape test of this node and its descendants at a stage point, honouring masks (and
  // visibility when asked); bounds of the subtree under a local-to-target transform.
  bool hitShape(Point stagePoint, const Matrix& toRoot, bool honourVisible) const;
  Rect boundsIn(const Matrix& toTarget) const;

  std::string m_name;
  std::string m_className;
  std::vector<std::string> m_markers;
  double m_x = 0, m_y = 0, m_scaleX = 1, m_scaleY = 1, m_rotation = 0, m_alpha = 1;
  bool m_visible = true;
  bool m_mouseEnabled = true;
  bool m_placedByCode = false;
  DisplayObjectContainer* m_parent = nullptr;
  std::vector<std::shared_ptr<Filter>> m_filters;
  std::shared_ptr<DisplayObject> m_mask;
  std::uint64_t m_revision = 0;
  std::uint64_t m_contentRevision = 0;
  DisplayObject* m_maskOwner = nullptr;  // the node this one masks
  bool m_stageNotified = false;          // ADDED_TO_STAGE sent and not yet undone
  bool m_enterFrameListed = false;       // in the registry of ENTER_FRAME receivers
  mutable Matrix m_transform;
  mutable bool m_transformValid = false;
  mutable Matrix m_world;
  mutable std::uint64_t m_worldStamp = 0;  // placement clock value m_world was made at
};

using NodePtr = std::shared_ptr<DisplayObject>;

}  // namespace runtime
