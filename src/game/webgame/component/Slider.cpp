/*
 * Turns drags of a thumb along a track into a value within a range. Pressing the thumb adds move
 * and release listeners to the stage, so the drag goes on outside the slider; a move is mapped to
 * a raw value, which applyValue() snaps, clamps and stores before placeKnob() moves the thumb and
 * scales the index. Leaving the stage drops these listeners and ends a drag; the lifelong
 * ADDED_TO_STAGE listener starts the slider again on its return.
 */
#include "game/webgame/component/Slider.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>

#include "game/webgame/component/SliderEvent.h"
#include "runtime/display/Stage.h"

namespace game {

using runtime::Event;
using runtime::Listener;
using runtime::MouseEvent;

namespace {

// Halves go up: 2.5 -> 3, -2.5 -> -2.
double roundHalfUp(double v) { return std::floor(v + 0.5); }

// Digits after the decimal point in the shortest text that reads back as `v`.
int decimals(double v) {
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, v);
  std::string text(buf, res.ptr);
  auto exp = text.find_first_of("eE");
  int shift = 0;
  if (exp != std::string::npos) {
    // For 2.5e-07 the shift is -7 and the text 2.5 has one decimal, so the result is 1 + 7 = 8. A
    // large 1e+20 would fall below 0 and gives 0.
    shift = std::stoi(text.substr(exp + 1));
    text = text.substr(0, exp);
  }
  auto dot = text.find('.');
  int d = dot == std::string::npos ? 0 : static_cast<int>(text.size() - dot - 1);
  return std::max(0, d - shift);
}

}  // namespace

std::string SliderEvent::toString() const {
  std::ostringstream out;
  out << "[SliderEvent type=\"" << type() << "\" value=" << m_value
      << " bubbles=false cancelable=false keyCode=" << m_keyCode << " triggerEvent=\"" << m_triggerEvent
      << "\" clickTarget=\"" << m_clickTarget << "\"]";
  return out.str();
}

void Slider::constructed() {
  if (onStage()) startListening();
  runtime::lifelong(addEventListener(Event::ADDED_TO_STAGE, Listener::method(this, &Slider::onAddedToStage)));
  if (auto thumb = child<runtime::Sprite>("thumb")) thumb->setButtonMode(true);
  m_maximum = 100;
  m_minimum = 0;
  setValue(50);
  for (const char* name : {"index", "track"}) {
    if (auto n = getChildByName(name)) {
      n->setMouseEnabled(false);
      if (auto c = std::dynamic_pointer_cast<runtime::DisplayObjectContainer>(n)) c->setMouseChildren(false);
    }
  }
}

void Slider::setMinimum(double v) {
  m_minimum = v;
  // The value is pushed up to the new minimum without snapping and without a CHANGE event.
  m_value = std::max(m_value, m_minimum);
  placeKnob();
}

void Slider::setMaximum(double v) {
  m_maximum = v;
  m_value = std::min(m_value, m_maximum);
  placeKnob();
}

double Slider::snapped(double raw) const {
  if (m_snap == 0 || m_snap == 1) return roundHalfUp(raw);
  double p = std::pow(10.0, decimals(m_snap));
  // With a snap of 0.25 and raw 0.6: p = 100, r = 60, 60 / 25 = 2.4 rounds to 2, and the result is
  // 0.5.
  double r = roundHalfUp(raw * p);
  return roundHalfUp(r / (m_snap * p)) * m_snap * p / p;
}

void Slider::applyValue(double raw, std::optional<std::string> trigger, std::optional<std::string> target,
                        unsigned keyCode) {
  double old = m_value;
  // Clamping comes last because snapping can pass an end: in 0 to 100 with a snap of 40, raw 100
  // rounds to 120 and is held to 100.
  m_value = std::max(m_minimum, std::min(m_maximum, snapped(raw)));
  bool keyboard = trigger && *trigger == InteractionInputType::KEYBOARD;
  // A change with no target that is not from the keyboard moves the knob without an event.
  // Listeners run before placeKnob(), so they meet the new value with the thumb still at its old
  // place.
  if (m_value != old && ((m_liveDragging && target) || keyboard))
    send(SliderEvent::CHANGE, target.value_or(""), trigger.value_or(""), keyCode);
  placeKnob();
}

void Slider::placeKnob() {
  double range = m_maximum - m_minimum;
  double f = range != 0 ? (m_value - m_minimum) / range : 0;
  auto track = getChildByName("track");
  if (auto thumb = getChildByName("thumb"); thumb && track) thumb->setX(track->width() * f);
  if (auto index = getChildByName("index")) index->setScaleX(f);
}

void Slider::send(const char* type, const std::string& target, const std::string& trigger, unsigned keyCode) {
  SliderEvent e(type, m_value, target, trigger, keyCode);
  dispatchEvent(e);
}

void Slider::startListening() {
  if (m_listening) return;
  m_listening = true;
  if (auto thumb = getChildByName("thumb"))
    m_listeners += thumb->addEventListener(MouseEvent::MOUSE_DOWN, Listener::method(this, &Slider::onThumbDown));
  m_listeners += addEventListener(Event::REMOVED_FROM_STAGE, Listener::method(this, &Slider::onRemovedFromStage));
}

void Slider::onAddedToStage(Event&) { startListening(); }

void Slider::onRemovedFromStage(Event&) { dispose(); }

void Slider::dispose() {
  m_listening = false;
  m_listeners.disconnectAll();
  stopDragListening();
}

void Slider::onThumbDown(Event&) {
  auto* s = stage();
  // A set m_dragStage means a drag is under way: a second press must not add the stage listeners
  // twice.
  if (!s || m_dragStage) return;
  m_dragStage = s;
  m_drag += s->addEventListener(MouseEvent::MOUSE_MOVE, Listener::method(this, &Slider::onStageMove));
  m_drag += s->addEventListener(MouseEvent::MOUSE_UP, Listener::method(this, &Slider::onStageUp));
}

void Slider::stopDragListening() {
  m_drag.disconnectAll();
  m_dragStage = nullptr;
}

void Slider::onStageMove(Event& e) {
  auto track = getChildByName("track");
  auto* me = e.as<MouseEvent>();
  if (!track || !me) return;
  double w = track->width();
  double localX = track->globalToLocal({me->stageX(), me->stageY()}).x;
  double raw = m_minimum + (w != 0 ? localX / w : 0) * (m_maximum - m_minimum);
  applyValue(raw, std::string(InteractionInputType::MOUSE), std::string(SliderEventClickTarget::THUMB), 0);
  // Sent even when snapping left the value as it was, and after any CHANGE from the same move.
  send(SliderEvent::THUMB_DRAG, SliderEventClickTarget::THUMB, InteractionInputType::MOUSE);
}

void Slider::onStageUp(Event&) {
  stopDragListening();
  send(SliderEvent::THUMB_RELEASE, SliderEventClickTarget::THUMB, InteractionInputType::MOUSE);
  // Sent whether or not the value changed, so that without live dragging the listeners still learn
  // the result.
  send(SliderEvent::CHANGE, SliderEventClickTarget::THUMB, InteractionInputType::MOUSE);
}

}  // namespace game
