#pragma once
#include <memory>
#include <string>
#include <vector>

#include "runtime/display/DisplayObject.h"

namespace runtime {

// Children in display order (index 0 drawn first, hit last). A node added to another
// parent leaves its old one first. Adding/removing raises ADDED/REMOVED on the child
// and ADDED_TO_STAGE/REMOVED_FROM_STAGE on every node that joins or leaves the stage.
// The child list is copy-on-write, so a walk or dispatch survives changes under it.
// ADDED (bubbling) follows the insertion; REMOVED (bubbling) and REMOVED_FROM_STAGE come
// while the node is still in place. Stage notices reach the node first, then its
// descendants. Adding a node to its own parent only moves it, without notices. A null
// child, a cycle or a bad index throws.
class DisplayObjectContainer : public DisplayObject {
 public:
  DisplayObjectContainer();
  ~DisplayObjectContainer() override;

  NodePtr addChild(NodePtr child);
  NodePtr addChildAt(NodePtr child, int index);
  NodePtr removeChild(const NodePtr& child);
  NodePtr removeChild(DisplayObject* child);
  NodePtr removeChildAt(int index);
  void removeChildren();
  int numChildren() const;
  NodePtr getChildAt(int index) const;
  // The first child of that name, in display order.
  NodePtr getChildByName(const std::string& name) const;
  template <class T>
  std::shared_ptr<T> child(const std::string& name) const {
    return std::dynamic_pointer_cast<T>(getChildByName(name));
  }
  int getChildIndex(const DisplayObject* child) const;  // -1 when not a child
  void setChildIndex(const NodePtr& child, int index);
  void swapChildren(const NodePtr& a, const NodePtr& b);
  void swapChildrenAt(int a, int b);
  void bringToFront(const NodePtr& child);
  // Whether `node` is this container or a descendant of it.
  bool contains(const DisplayObject* node) const;
  // A snapshot of the children, safe to walk while the list changes.
  std::shared_ptr<const std::vector<NodePtr>> children() const { return m_children; }

  // Whether the children can be pointer targets; when false, hits on them go to this.
  bool mouseChildren() const { return m_mouseChildren; }
  void setMouseChildren(bool v) { m_mouseChildren = v; }

 protected:
  void joinedStage() override;
  void leftStage() override;

 private:
  void mutableChildren();
  static void tellStage(const NodePtr& node, Stage* stage, bool joining);
  std::shared_ptr<std::vector<NodePtr>> m_children;
  bool m_mouseChildren = true;
};

// A container with vector drawing of its own and button behaviour.
class Graphics;
class Sprite : public DisplayObjectContainer {
 public:
  Sprite();
  ~Sprite() override;
  Graphics& graphics();
  // The drawing, or null when the sprite has never drawn.
  const Graphics* graphicsIfAny() const { return m_graphics.get(); }
  const Graphics* ownGraphics() const override { return m_graphics.get(); }

  // Hand cursor while the pointer is over a node with buttonMode and useHandCursor.
  bool buttonMode() const { return m_buttonMode; }
  void setButtonMode(bool v) { m_buttonMode = v; }
  bool useHandCursor() const { return m_useHandCursor; }
  void setUseHandCursor(bool v) { m_useHandCursor = v; }

  // Follows the pointer every frame until stopDrag; lockCenter puts the origin on it.
  void startDrag(bool lockCenter = false, const Rect* bounds = nullptr);
  void stopDrag();

  Rect contentBounds() const override;
  bool hitTestContent(Point local) const override;
  void drawContent(DrawContext& ctx) const override;

 private:
  std::unique_ptr<Graphics> m_graphics;
  bool m_buttonMode = false;
  bool m_useHandCursor = true;
};

using ContainerPtr = std::shared_ptr<DisplayObjectContainer>;
using SpritePtr = std::shared_ptr<Sprite>;

}  // namespace runtime
