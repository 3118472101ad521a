/*
 * Drives the shared step base classes on a bare hand-built clip, so no game art is loaded here.
 * The fixture puts an empty main clip on the stage with just a Next shape and a gold text field,
 * and each test hands that clip to a step's play. From there the tests run frames or send pointer
 * events, then check the children, the step and the singletons for sound and stored data.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/steps/NormalBaseGameStep.h"
#include "game/support/GameWorld.h"
#include "game/webgame/common/CursorManager.h"
#include "game/webgame/common/MusicController.h"
#include "game/webgame/common/ShareObjectManager.h"
#include "game/webgame/utils/TextUpUtis.h"
#include "platform/audio/AudioService.h"
#include "platform/files/Paths.h"
#include "platform/store/LocalStore.h"
#include "runtime/core/Runtime.h"
#include "runtime/display/Shape.h"
#include "runtime/display/Stage.h"
#include "runtime/text/TextField.h"
#include "runtime/time/Clock.h"

namespace game {
namespace {

// A step that lets the test call the shared end-of-step operations.
struct OpenStep : NormalBaseGameStep {
  using NormalBaseGameStep::costTime;
  using NormalBaseGameStep::setScroe;
  using NormalBaseGameStep::showNext;
  using NormalBaseGameStep::showProgessBar;
  bool barShown() const { return m_isShowProgressBar; }
};

// A press-driven step that counts the presses it hears.
struct PressStep : BaseGameStep {
  void onMouseDown(runtime::Event& e) override {
    // The base handler runs first, so the count goes up only after the base has handled the press.
    BaseGameStep::onMouseDown(e);
    ++presses;
  }
  int presses = 0;
};

class StepBaseTest : public GameWorld {
 protected:
  void SetUp() override {
    GameWorld::SetUp();
    main = std::make_shared<runtime::MovieClip>(std::make_shared<runtime::Timeline>());
    stage->addChild(main);
    next = std::make_shared<runtime::Shape>();
    next->setName("btnNext");
    main->addChild(next);
    gold = std::make_shared<runtime::TextField>();
    gold->setName("txtGold");
    main->addChild(gold);
    TextUpUtis::initContainer(main);
  }
  runtime::ClipPtr main;
  std::shared_ptr<runtime::Shape> next;
  std::shared_ptr<runtime::TextField> gold;
};

TEST_F(StepBaseTest, TheEndOfAStepShowsOnceAndMeasuresTheTimeOnce) {
  auto step = std::make_shared<OpenStep>();
  step->play(main);
  EXPECT_FALSE(next->visible());
  // At 24 frames a second these 72 frames make the 3 seconds that costTime reports below.
  for (int i = 0; i < 24 * 3; ++i) runtime::Runtime::instance().frame();
  step->showNext();
  EXPECT_TRUE(next->visible());
  EXPECT_EQ(step->costTime(), 3);
  EXPECT_TRUE(MusicController::getInstance().isActive("pop"));
  // Silences the first pop, so that an active one after the second showNext could only be a new
  // one.
  MusicController::getInstance().stopSound("pop");
  // Five seconds have now passed since play, yet costTime must stay at the 3 taken by the first
  // showNext.
  for (int i = 0; i < 24 * 2; ++i) runtime::Runtime::instance().frame();
  step->showNext();
  EXPECT_EQ(step->costTime(), 3);
  EXPECT_FALSE(MusicController::getInstance().isActive("pop"));  // no second pop
  // Once the end has been shown, asking for the progress bar must leave its flag unset.
  step->showProgessBar();
  EXPECT_FALSE(step->barShown());
  step->dispose();
  // A repeated dispose has to be harmless.
  step->dispose();
}

TEST_F(StepBaseTest, GoldIsAddedToTheStoreAndShown) {
  auto step = std::make_shared<OpenStep>();
  step->play(main);
  EXPECT_EQ(gold->text(), "0");
  step->setScroe(200);
  EXPECT_EQ(ShareObjectManager::getInstance().getShareData("SCROE"), 200);
  EXPECT_EQ(gold->text(), "200");
  // The amount adds to the stored 200, giving 280, and passing false leaves the sound out, so the
  // trace below holds a single play.
  step->setScroe(80, false);
  EXPECT_EQ(gold->text(), "280");
  EXPECT_EQ(traces, std::vector<std::string>{"[audio] play addGoldSound"});  // once, and it exists
}

TEST_F(StepBaseTest, APressStepThatGoesUndisposedLeavesNoLiveListenerOnTheStage) {
  auto step = std::make_shared<PressStep>();
  step->play(main);
  stage->pointerDown(0, {10, 10});
  stage->pointerUp(0, {10, 10});
  EXPECT_EQ(step->presses, 1);
  step.reset();  // as when the run ends with the step still open
  // The step is destroyed by now, so its count can't be read: this press checks that the stage
  // calls nothing of it.
  stage->pointerDown(0, {10, 10});
  stage->pointerUp(0, {10, 10});
  auto other = std::make_shared<PressStep>();
  other->play(main);
  other->dispose();  // takes the weakly held listeners off again
  stage->pointerDown(0, {10, 10});
  stage->pointerUp(0, {10, 10});
  EXPECT_EQ(other->presses, 0);
  // The cursor manager is a singleton, so anything the steps left in it would outlast this test.
  CursorManager::getInstance().clearAllDynamic();
}

}  // namespace
}  // namespace game
