/*
 * Carries one slider report as plain values: the new value, what was clicked, which kind of input
 * caused it and a key code. The string constants above the event class are the vocabulary for
 * those text fields and for the event type. The constructor stores whatever it is given without
 * checking it against them, and the fields have no setters.
 */
#pragma once
#include <string>

#include "runtime/events/Event.h"

namespace game {

struct SliderEventClickTarget {
  static constexpr const char* THUMB = "thumb";
  static constexpr const char* TRACK = "track";
};

struct InteractionInputType {
  static constexpr const char* MOUSE = "mouse";
  static constexpr const char* KEYBOARD = "keyboard";
};

struct SliderDirection {
  static constexpr const char* HORIZONTAL = "horizontal";
  static constexpr const char* VERTICAL = "vertical";
};

// What a slider reports; does not bubble and cannot be cancelled.
class SliderEvent : public runtime::Event {
 public:
  static constexpr const char* CHANGE = "change";
  static constexpr const char* THUMB_DRAG = "thumbDrag";
  static constexpr const char* THUMB_RELEASE = "thumbRelease";
  static constexpr const char* THUMB_PRESS = "thumbPress";

  // The key code falls back to 0 when the caller passes none.
  SliderEvent(std::string type, double value, std::string clickTarget, std::string triggerEvent, unsigned keyCode = 0)
      : Event(std::move(type)),
        m_value(value),
        m_clickTarget(std::move(clickTarget)),
        m_triggerEvent(std::move(triggerEvent)),
        m_keyCode(keyCode) {}

  double value() const { return m_value; }
  const std::string& clickTarget() const { return m_clickTarget; }
  const std::string& triggerEvent() const { return m_triggerEvent; }
  unsigned keyCode() const { return m_keyCode; }
  // The braced return needs the constructor to stay non-explicit.
  SliderEvent clone() const { return {type(), m_value, m_clickTarget, m_triggerEvent, m_keyCode}; }
  std::string toString() const;

 private:
  double m_value;
  std::string m_clickTarget;
  std::string m_triggerEvent;
  unsigned m_keyCode;
};

}  // namespace game
