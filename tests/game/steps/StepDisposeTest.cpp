// Each step's visit on the real art: the counts of what is registered or running in the
// whole process are the same before the step opens and after its dispose. A new step joins
// kVisits with one line.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "game/support/GameWorld.h"
#include "game/webgame/common/BusEventListener.h"
#include "game/webgame/common/ShareObjectManager.h"
#include "game/webgame/type/GameType.h"
#include "runtime/events/EventDispatcher.h"
#include "runtime/input/Application.h"
#include "runtime/time/Timer.h"
#include "runtime/tween/Tween.h"

namespace game {
namespace {

// What is registered or running in the whole process: a disposed step leaves it as it was.
struct Leftovers {
  std::size_t listeners, timers, tweens;
  bool operator==(const Leftovers&) const = default;
};
Leftovers leftovers() {
  return {runtime::EventDispatcher::registrationCount(), runtime::Timer::runningCount(),
          runtime::Tweens::activeCount()};
}
std::ostream& operator<<(std::ostream& out, const Leftovers& l) {
  return out << l.listeners << " listeners, " << l.timers << " timers, " << l.tweens << " tweens";
}

// One visit of a step: what the player does there, without leaving it.
struct StepVisit {
  int index;
  // Paths of named nodes under the main clip, tapped in turn; an empty one waits for an effect to end.
  std::vector<std::vector<std::string>> taps;
  std::vector<std::string> scrub = {};  // a node to press on and drag across
  // Listeners of the frame's art that the step takes with it: the rinse disposes its
  // shower, whose per-frame update ran from the frame's arrival.
  std::size_t takesArt = 0;
};
const StepVisit kVisits[] = {
    {0, {}},
    {1, {{"btnRight"}, {"btnRight"}, {"stepMC", "lock3"}, {"btnLeft"}}},
    {2, {}, {"pet"}},
    {3, {}, {"pet"}, 1},
    {4, {}, {"pet"}},
    {5, {}, {"pet"}},
    {6, {}, {"pet"}, 1},
    {7, {}, {"petHeader"}},
    {8, {{"up_ctrl"}, {"down_ctrl"}}},
    {9,
     {{"btn3"},
      {"stepMC", "btnRight"},
      {"stepMC", "petDress"},
      {"outPet", "item3", "mount", "item3"},
      {"btn1"},
      {"stepMC", "btnLeft"},
      {"stepMC", "petDress", "items", "lock"},
      {},  // the unlock effect holds off taps while it plays
      {"stepMC", "petDress"},
      {"stepMC", "btnRight"}}},  // back to a free item: the priced frame's own art is gone
    {10, {}, {"pet"}},
};

class StepDisposeTest : public GameRun {
 protected:
  // What the player does on a visit: its taps in turn, then its scrub. Once the step is
  // gone, the nodes it made are gone too: `again` passes over them.
  void act(const StepVisit& visit, bool again = false) {
    for (const auto& path : visit.taps) {
      if (path.empty()) {
        frames(40);
        continue;
      }
      if (again && !find(path)) continue;
      tap(find(path));
      frames(2);
    }
    if (visit.scrub.empty() || (again && !find(visit.scrub))) return;
    auto r = find(visit.scrub)->getBounds(stage.get());
    stage->pointerDown(0, {r.x + r.width / 4, r.y + r.height / 2});
    frames(3);
    stage->pointerMove(0, {r.x + r.width * 3 / 4, r.y + r.height / 2});
    frames(3);
    stage->pointerUp(0, {r.x + r.width * 3 / 4, r.y + r.height / 2});
  }
};

TEST_F(StepDisposeTest, EveryStepLeavesNoListenerTimerOrTweenBehindOnceDisposed) {
  startSteps();
  root->sequencer().openStep()->dispose();  // the visits below stand in for the sequencer
  ShareObjectManager::getInstance().setShareData("SCROE", 2000);
  auto main = root->mainClip();
  for (const auto& visit : kVisits) {
    SCOPED_TRACE("step " + std::to_string(visit.index));
    main->gotoAndStop(visit.index + 1);
    frames(72);
    Leftovers before = leftovers();
    auto step = root->sequencer().make(visit.index);
    ASSERT_TRUE(step);
    step->play(main);
    frames(72);  // the title's animation ends and wires Play
    act(visit);
    EXPECT_NE(leftovers(), before);  // the visit did wire and start things
    frames(72);                      // what the player started runs out
    step->dispose();
    before.listeners -= visit.takesArt;
    EXPECT_EQ(leftovers(), before);
    step->dispose();
    EXPECT_EQ(leftovers(), before);
  }
}

// A step that goes without its dispose (the run ends with it open) is not kept alive by
// its listeners, and what they listened to reaches none of them afterwards: the same
// taps, presses, frames and keys find nothing of it to call. Each step in a run of its
// own, since what an undisposed step leaves on its frame is the next one's surprise.
class UndisposedStepTest : public StepDisposeTest, public ::testing::WithParamInterface<StepVisit> {};

TEST_P(UndisposedStepTest, DestroyedWithItsListenersOnItHearsNothingAfterwards) {
  const StepVisit& visit = GetParam();
  startSteps();
  root->sequencer().openStep()->dispose();
  ShareObjectManager::getInstance().setShareData("SCROE", 2000);
  auto main = root->mainClip();
  int sent = 0;
  runtime::Connections bus;
  for (const char* type : {GameType::NEXT_GAME, GameType::SKIP, GameType::MORE_GAME})
    bus += API::eventListener().add(type, [&](const BusEvent&) { ++sent; });
  main->gotoAndStop(visit.index + 1);
  frames(72);
  auto step = root->sequencer().make(visit.index);
  ASSERT_TRUE(step);
  step->play(main);
  frames(72);
  act(visit);
  const std::size_t registered = runtime::EventDispatcher::registrationCount();
  std::weak_ptr<IGameStep> watch = step;
  step.reset();
  EXPECT_TRUE(watch.expired());
  EXPECT_LT(runtime::EventDispatcher::registrationCount(), registered);  // its listeners went with it
  sent = 0;
  act(visit, true);
  for (const char* next : {"btnNext", "btnShow", "btnReplay"})
    if (auto button = main->getChildByName(next); button && button->visible()) tap(button);
  runtime::Application::instance().keyDown(runtime::Keyboard::BACK);
  runtime::Application::instance().keyUp(runtime::Keyboard::BACK);
  frames(72);
  EXPECT_EQ(sent, 0);
}

std::string stepName(const ::testing::TestParamInfo<StepVisit>& visit) {
  return "step" + std::to_string(visit.param.index);
}

INSTANTIATE_TEST_SUITE_P(EveryStep, UndisposedStepTest, ::testing::ValuesIn(kVisits), stepName);

}  // namespace
}  // namespace game
