#pragma once
#include <memory>

#include "game/webgame/interfaces/IDispose.h"
#include "runtime/display/MovieClip.h"
#include "runtime/events/Event.h"

namespace game {

// What the sponge, the shower and the towel share: a finger-down flag set by their step
// and an update on every frame from their making until dispose.
class WashTool : public runtime::MovieClip, public IDispose {
 public:
  void setIsMouseDown(bool down) { m_isMouseDown = down; }
  bool isMouseDown() const { return m_isMouseDown; }
  void dispose() override;
  bool disposed() const { return m_disposed; }

 protected:
  void constructed() override;
  // Once, when the tool first stands on a stage: its place from the art is set by then.
  void joinedStage() override;
  virtual void arrived() {}
  virtual void update() = 0;

  bool m_isMouseDown = false;

 private:
  void onEnterFrame(runtime::Event& e) {
    (void)e;
    update();
  }
  runtime::Connection m_frames;
  bool m_disposed = false;
  bool m_arrived = false;
};

// The foam steps' sponge: scrubs with a sound on every third frame in which it moved
// more than 10 units. Disposes itself when taken off the stage.
class Sponge : public WashTool {
 public:
  int scrubFrames() const { return m_count; }

 protected:
  void arrived() override;
  void update() override;
  void leftStage() override { dispose(); }

 private:
  double m_lastX = 0, m_lastY = 0;
  int m_count = 0;
};

// The rinse steps' shower. Its child "b" is the spray, whose opacity is the spray level:
// it rises a tenth a frame while the finger is down and falls a tenth after; the looped
// sound "shower" follows it. Washing works only at the full spray.
class Shower : public WashTool {
 public:
  static constexpr const char* musicName = "shower";
  bool wash(runtime::Point stagePoint) const;
  bool canWash() const { return m_level == 10; }
  double sprayLevel() const { return m_level / 10.0; }
  void dispose() override;

 protected:
  void constructed() override;
  void update() override;

 private:
  runtime::NodePtr spray() const { return getChildByName("b"); }
  int m_level = 0;  // tenths, so ten steps reach 1 exactly
};

// The drying step's towel. Its child "innerCircle" is the rubbing area. A swing value
// follows its horizontal motion; while it is below 10 the towel rests on frame 1. It rubs
// with a sound on every fifth frame pressed over the car, when it moved in that frame.
// Given the car, it looks whether its origin is over the car's drawn shape itself, in the
// frame it rubs (the step's frame work runs after the towel's, a frame too late).
class Towel : public WashTool {
 public:
  void setHasTest(bool over) { m_hasTest = over; }
  void setCar(const runtime::NodePtr& car) { m_car = car; }
  double swing() const { return m_swing; }
  int rubFrames() const { return m_count; }

 protected:
  void arrived() override;
  void update() override;
  void leftStage() override { dispose(); }

 private:
  double m_swing = 0, m_follow = 0;
  double m_lastX = 0, m_lastY = 0;
  std::weak_ptr<runtime::DisplayObject> m_car;
  bool m_hasTest = false;
  int m_count = 0;
};

}  // namespace game
