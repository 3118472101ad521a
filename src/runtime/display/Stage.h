#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/display/DisplayObjectContainer.h"

namespace runtime {

// The root of the display tree: a fixed design size drawn stretched to the window in both
// directions (the aspect ratio is not kept). Input arrives here in stage units and is
// dispatched to the nodes under the pointer.
class Stage : public DisplayObjectContainer {
 public:
  static constexpr double kDesignWidth = 1024;
  static constexpr double kDesignHeight = 680;

  Stage(double width = kDesignWidth, double height = kDesignHeight, double frameRate = 24);
  ~Stage() override;

  double stageWidth() const { return m_width; }
  double stageHeight() const { return m_height; }
  double frameRate() const { return m_frameRate; }
  void setFrameRate(double fps) { m_frameRate = fps; }
  // "noScale", "exactFit", ...; the window backend reads it. Only exactFit is drawn.
  const std::string& scaleMode() const { return m_scaleMode; }
  void setScaleMode(std::string m) { m_scaleMode = std::move(m); }
  const std::string& align() const { return m_align; }
  void setAlign(std::string a) { m_align = std::move(a); }
  const std::string& displayState() const { return m_displayState; }
  void setDisplayState(std::string s) { m_displayState = std::move(s); }

  // Pointer position in stage units (last known).
  Point pointer() const { return m_pointer; }
  bool pointerDown() const { return m_pointerDown; }

  // Input from the window or the headless driver, in stage units. Touch point 0 is the
  // primary point: it also drives the mouse events, as on a phone. Other points are
  // ignored unless Multitouch is in TouchPoint mode; then every point sends TOUCH_BEGIN,
  // TOUCH_MOVE (while down), TOUCH_END and, released on the node it began on, TOUCH_TAP,
  // each to the node under that point (bubbling). Touch events go before the mouse ones.
  // Every node that heard a touch begin (the node and its ancestors) hears how it ended:
  // TOUCH_END when the point lifts over it or its children; otherwise, after that,
  // TOUCH_RELEASE_OUTSIDE (to each such node alone, deepest first); or TOUCH_CANCEL when
  // the system takes the touch. So a control held by a finger that slid off it still
  // learns that the finger is gone.
  // Mouse: MOUSE_DOWN/MOVE/UP bubble from the node under the pointer (the stage when none);
  // CLICK when released on the pressed node itself, else RELEASE_OUTSIDE to the pressed
  // node. MOUSE_OVER/OUT bubble; ROLL_OVER/OUT go unbubbled to each ancestor-or-self the
  // pointer entered or left (outer first for over, inner first for out). Over/out are
  // worked out on pointer events only, not when the tree moves under a still pointer.
  void pointerDown(int touchId, Point p);
  void pointerMove(int touchId, Point p);
  void pointerUp(int touchId, Point p);
  // The system took the touch (focus lost, the app sent to the background): TOUCH_CANCEL
  // bubbles from the node it began on (the stage when that node has left). For the
  // primary point the press ends too: MOUSE_UP at the stage and RELEASE_OUTSIDE to the
  // pressed node, never a CLICK. A point not down is left alone.
  void cancelTouch(int touchId);
  // Cancels every touch in progress and the primary press: what the window and the
  // headless driver do when the application is deactivated.
  void cancelTouches();
  // The raw touch points now down, by id (TouchPoint mode), and where one is.
  std::vector<int> touchesDown() const;
  std::optional<Point> touchAt(int touchId) const;

  // The topmost node that takes the pointer at a stage point (honouring visible,
  // mouseEnabled and mouseChildren), or the stage itself.
  NodePtr hitTarget(Point p);
  // Whether the hand cursor should show at the pointer now.
  bool wantsHandCursor() const;

  // One frame of the display tree: timelines, ENTER_FRAME, frame scripts, drags.
  // ENTER_FRAME goes (at the target only) to every live shared-owned node with a listener
  // that is on this stage or on none, in the order they started listening.
  void advanceFrame();

  // Nodes that follow the pointer each frame with their origin kept on it (or offset).
  void attachToPointer(const NodePtr& node, bool lockCenter = true);
  void detachFromPointer(const DisplayObject* node);

  // The one drag of Sprite::startDrag: like an attached node, kept inside `bounds` (in
  // the parent's space) when given. A new drag ends the previous one.
  void startDrag(const NodePtr& node, bool lockCenter, const Rect* bounds);
  void stopDrag(const DisplayObject* node);
  NodePtr dragged() const;

 private:
  static NodePtr findTarget(const NodePtr& node, Point p, const Matrix& toRoot);
  NodePtr selfPtr();
  void updateFollowers();
  void updateOver(Point p);
  void sendMouse(const NodePtr& target, const char* type, bool bubbles, Point p, DisplayObject* related = nullptr);
  void sendTouch(const NodePtr& target, const char* type, int id, Point p);
  void sendTouchOutside(const std::vector<NodePtr>& beganChain, const std::vector<NodePtr>& endChain, int id, Point p);

  double m_width, m_height, m_frameRate;
  std::string m_scaleMode = "exactFit";
  std::string m_align = "TL";
  std::string m_displayState = "normal";
  Point m_pointer{};
  bool m_pointerDown = false;
  struct Input;
  std::unique_ptr<Input> m_input;
};

using StagePtr = std::shared_ptr<Stage>;

}  // namespace runtime
