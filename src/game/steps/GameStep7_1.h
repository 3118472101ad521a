#pragma once
#include <memory>
#include <string>

#include "game/data/GameData.h"
#include "game/webgame/interfaces/IGameStep.h"
#include "game/webgame/utils/EventMap.h"
#include "runtime/display/MovieClip.h"
#include "runtime/events/EventDispatcher.h"

namespace game {

// One area of the hand-part step: the hand follows the finger, and each brisk rub over
// the area's target makes the target one rub's share more visible (the tunables' rubs
// clean it). Sends CHANGE for every counted rub and COMPLETE from the last on. The
// variants differ only in the target.
class GameStep7_1 : public IGameStep, public runtime::EventDispatcher {
 public:
  // The rubs that clean an area, and how far the hand moves in a frame for one to count.
  static const HandTunables& tune() { return GameData::get().hand; }

  // Whether a finger is down; one flag for all areas, so that a rub still held when one
  // area completes goes on counting in the next.
  static bool isMouseDown;

  // `main` is the area clip: its child "hands" and the target named by childName().
  void play(const runtime::ClipPtr& main) override;
  void dispose() override;
  virtual std::string childName() const { return "mc"; }
  int count() const { return m_count; }
  // While the area rests (its clean look shining), the hand follows but nothing counts.
  void setResting(bool resting) { m_resting = resting; }
  // The area's target, the clean look of the detail.
  const runtime::NodePtr& target() const { return m_target; }

 private:
  void onMouseDown(runtime::Event& e);
  void onMouseUp(runtime::Event& e);
  void onEnterFrame(runtime::Event& e);
  std::shared_ptr<runtime::EventDispatcher> stageDispatcher() const;

  EventMap m_eventMap;
  runtime::Stage* m_stage = nullptr;
  runtime::NodePtr m_hands;
  runtime::NodePtr m_target;
  runtime::Point m_last{};
  int m_count = 0;
  bool m_resting = false;
  bool m_disposed = false;
};

class GameStep7_2 : public GameStep7_1 {
 public:
  std::string childName() const override { return "mc1"; }
};

class GameStep7_3 : public GameStep7_1 {
 public:
  std::string childName() const override { return "mc2"; }
};

}  // namespace game
