#pragma once
#include <memory>
#include <string>

namespace runtime {

class EventDispatcher;

enum class EventPhase { None = 0, Capturing = 1, AtTarget = 2, Bubbling = 3 };

// The base of every event of the runtime and the game. Type names are plain texts;
// the common ones are constants here and in the subclasses.
class Event {
 public:
  explicit Event(std::string type, bool bubbles = false, bool cancelable = false);
  virtual ~Event() = default;
  Event(const Event&) = default;
  Event& operator=(const Event&) = default;

  const std::string& type() const { return m_type; }
  bool bubbles() const { return m_bubbles; }
  bool cancelable() const { return m_cancelable; }
  EventDispatcher* target() const { return m_target; }
  EventDispatcher* currentTarget() const { return m_currentTarget; }
  EventPhase eventPhase() const { return m_phase; }

  // Stops after the listeners of the current node have run.
  void stopPropagation() { m_stopped = true; }
  // Stops before the next listener, on this node too.
  void stopImmediatePropagation() { m_stopped = m_stoppedImmediate = true; }
  void preventDefault() {
    if (m_cancelable) m_defaultPrevented = true;
  }
  bool isDefaultPrevented() const { return m_defaultPrevented; }

  template <class T>
  T* as() {
    return dynamic_cast<T*>(this);
  }
  template <class T>
  const T* as() const {
    return dynamic_cast<const T*>(this);
  }

  static constexpr const char* ENTER_FRAME = "enterFrame";
  static constexpr const char* ADDED = "added";
  static constexpr const char* REMOVED = "removed";
  static constexpr const char* ADDED_TO_STAGE = "addedToStage";
  static constexpr const char* REMOVED_FROM_STAGE = "removedFromStage";
  static constexpr const char* ACTIVATE = "activate";
  static constexpr const char* DEACTIVATE = "deactivate";
  static constexpr const char* EXITING = "exiting";
  static constexpr const char* COMPLETE = "complete";
  static constexpr const char* CHANGE = "change";
  static constexpr const char* RESIZE = "resize";
  static constexpr const char* CANCEL = "cancel";
  static constexpr const char* CLOSE = "close";
  static constexpr const char* OPEN = "open";
  static constexpr const char* NETWORK_CHANGE = "networkChange";

 private:
  friend class EventDispatcher;
  std::string m_type;
  bool m_bubbles;
  bool m_cancelable;
  bool m_stopped = false;
  bool m_stoppedImmediate = false;
  bool m_defaultPrevented = false;
  EventPhase m_phase = EventPhase::None;
  EventDispatcher* m_target = nullptr;
  EventDispatcher* m_currentTarget = nullptr;
};

// Pointer events in stage units. localX/localY are relative to the current target.
class MouseEvent : public Event {
 public:
  MouseEvent(std::string type, bool bubbles, double stageX, double stageY, bool buttonDown = false);
  double stageX() const { return m_stageX; }
  double stageY() const { return m_stageY; }
  double localX() const;
  double localY() const;
  bool buttonDown() const { return m_buttonDown; }
  // For over/out/roll events: the node the pointer came from or went to (may be null).
  EventDispatcher* relatedObject() const { return m_related; }
  void setRelatedObject(EventDispatcher* o) { m_related = o; }

  static constexpr const char* CLICK = "click";
  static constexpr const char* MOUSE_DOWN = "mouseDown";
  static constexpr const char* MOUSE_UP = "mouseUp";
  static constexpr const char* MOUSE_MOVE = "mouseMove";
  static constexpr const char* MOUSE_OVER = "mouseOver";
  static constexpr const char* MOUSE_OUT = "mouseOut";
  static constexpr const char* ROLL_OVER = "rollOver";
  static constexpr const char* ROLL_OUT = "rollOut";
  static constexpr const char* RELEASE_OUTSIDE = "releaseOutside";

 private:
  double m_stageX, m_stageY;
  bool m_buttonDown;
  EventDispatcher* m_related = nullptr;
};

// Raw touch points; sent only while Multitouch::inputMode() is TouchPoint.
class TouchEvent : public Event {
 public:
  TouchEvent(std::string type, bool bubbles, int touchPointId, bool isPrimary, double stageX, double stageY);
  int touchPointID() const { return m_id; }
  bool isPrimaryTouchPoint() const { return m_primary; }
  double stageX() const { return m_stageX; }
  double stageY() const { return m_stageY; }
  double localX() const;
  double localY() const;

  static constexpr const char* TOUCH_BEGIN = "touchBegin";
  static constexpr const char* TOUCH_MOVE = "touchMove";
  static constexpr const char* TOUCH_END = "touchEnd";
  static constexpr const char* TOUCH_TAP = "touchTap";
  // To the nodes a touch began on that it did not end over (see Stage).
  static constexpr const char* TOUCH_RELEASE_OUTSIDE = "touchReleaseOutside";
  // The system took the touch: no end follows.
  static constexpr const char* TOUCH_CANCEL = "touchCancel";
  static constexpr const char* TOUCH_OVER = "touchOver";
  static constexpr const char* TOUCH_OUT = "touchOut";

 private:
  int m_id;
  bool m_primary;
  double m_stageX, m_stageY;
};

class KeyboardEvent : public Event {
 public:
  KeyboardEvent(std::string type, unsigned keyCode);
  unsigned keyCode() const { return m_keyCode; }
  static constexpr const char* KEY_DOWN = "keyDown";
  static constexpr const char* KEY_UP = "keyUp";

 private:
  unsigned m_keyCode;
};

// Key codes the game names. The device keys use the values mobile runtimes report.
namespace Keyboard {
inline constexpr unsigned UP = 38;
inline constexpr unsigned DOWN = 40;
inline constexpr unsigned LEFT = 37;
inline constexpr unsigned RIGHT = 39;
inline constexpr unsigned ESCAPE = 27;
inline constexpr unsigned SPACE = 32;
inline constexpr unsigned ENTER = 13;
inline constexpr unsigned BACK = 16777238;
inline constexpr unsigned MENU = 16777234;
inline constexpr unsigned SEARCH = 16777247;
inline constexpr unsigned OTHER = 0;  // a key the game gives no meaning
}  // namespace Keyboard

// A text-carrying event: link clicks of text fields ("link", text = NAME of "event:NAME"),
// and error reports.
class TextEvent : public Event {
 public:
  TextEvent(std::string type, std::string text, bool bubbles = false);
  const std::string& text() const { return m_text; }
  static constexpr const char* LINK = "link";
  static constexpr const char* IO_ERROR = "ioError";
  static constexpr const char* ERROR = "error";

 private:
  std::string m_text;
};

class TimerEvent : public Event {
 public:
  using Event::Event;
  static constexpr const char* TIMER = "timer";
  static constexpr const char* TIMER_COMPLETE = "timerComplete";
};

}  // namespace runtime
