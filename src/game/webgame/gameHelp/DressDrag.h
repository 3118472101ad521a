#pragma once
#include <memory>
#include <string>

#include "game/webgame/interfaces/IDispose.h"
#include "runtime/display/MovieClip.h"
#include "runtime/events/EventDispatcher.h"

namespace game {

// What both decoration drags share: a new item clip carried under the finger, swinging
// like a hanging ornament, dropped on the next release anywhere on the stage. Make it
// with std::make_shared: its listeners hold it weakly.
class DressDrag : public runtime::EventDispatcher, public IDispose, public std::enable_shared_from_this<DressDrag> {
 public:
  static constexpr double kFollow = 0.6;
  static constexpr double kDamping = 0.5;
  static constexpr double kArm = 35;

  // The tilt in degrees, in (-180, 180], for a swing speed: upright at rest, leaning
  // clockwise while moving right, towards 90 at high speed.
  static double swingRotation(double speed);

  void dispose() override;
  const runtime::ClipPtr& item() const { return m_item; }
  int partIndex() const { return m_partIndex; }
  const std::string& partName() const { return m_partName; }

 protected:
  // Makes the item of `className` at frame m_partIndex on top of the container at the
  // pointer, attaches it to the pointer and hides the system cursor.
  void startCarrying(const std::string& className);
  // After the release: the item's origin on the stage, and whether the car's drawn shape
  // covers it. The helper is disposed already.
  virtual void dropped(runtime::Point origin, bool onCar) = 0;
  // What each helper gives back on dispose.
  virtual void restore() = 0;

  runtime::ClipPtr m_container;
  runtime::ClipPtr m_car;
  runtime::ClipPtr m_item;
  int m_partIndex = 1;
  std::string m_partName;
  std::string m_className;

 private:
  void onFrame(runtime::Event& e);
  void onRelease(runtime::Event& e);

  runtime::Connections m_listeners;
  double m_restX = 0;
  double m_speed = 0;
  bool m_carrying = false;
};

}  // namespace game
