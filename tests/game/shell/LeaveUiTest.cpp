// The exit dialog on the real game: its size, the leave face on the back and menu
// keys, the resume face on a trip to the background with the sound muted, and the flags
// that spare the player a resume face.
#include "game/shell/LeaveUi.h"

#include <gtest/gtest.h>

#include "game/support/GameWorld.h"
#include "game/webgame/common/BusEventListener.h"
#include "game/webgame/common/MusicController.h"
#include "game/webgame/commonLink/SkipStepPanel.h"
#include "game/webgame/type/GameType.h"
#include "runtime/input/Application.h"

namespace game {
namespace {

using runtime::Application;

// Each test begins with the steps under way and the dialog that the root made. Keys and trips to
// the background go through Application, touches through the stage, and the dialog's notices are
// gathered in one list so that their order can be checked across all four kinds.
class LeaveUiTest : public GameRun {
 protected:
  void SetUp() override {
    GameRun::SetUp();
    startSteps();
    dialog = root->leaveui;
    ASSERT_TRUE(dialog);
    for (const char* type : {LeaveUi::EVENT_LEAVE_OPEN, LeaveUi::EVENT_RESUME_OPEN, LeaveUi::EVENT_RESUME_CLOSE,
                             LeaveUi::EVENT_LEAVE_CLOSE})
      runtime::lifelong(dialog->on(type, [this](runtime::Event& e) { notices.push_back(e.type()); }));
  }
  runtime::NodePtr face(const char* name) const { return dialog->getChildByName(name); }
  // The buttons are children of the leave face, not of the dialog. The cast is unchecked, so that
  // face must exist and be a container.
  runtime::NodePtr button(const char* name) const {
    return std::static_pointer_cast<runtime::DisplayObjectContainer>(face("leave_ui"))->getChildByName(name);
  }
  // Both are needed: No takes the dialog off the stage, and a dialog just made is not visible
  // before it is added to one.
  bool up() const { return dialog->onStage() && dialog->visible(); }
  static bool muted() { return MusicController::getInstance().backgroundVolume() == 0; }
  static void key(unsigned code) {
    Application::instance().keyDown(code);
    Application::instance().keyUp(code);
  }

  std::shared_ptr<LeaveUi> dialog;
  std::vector<std::string> notices;
};

TEST_F(LeaveUiTest, ItTakesMostOfTheStageWidthInTheDesignsProportionsAndStandsInTheMiddle) {
  struct Case {
    double stageW, stageH;
    int width, height;
    int uiWidth, uiHeight;
  };
  // A 0 leaves that side open. With both open the width is 95 percent of the stage's and the
  // height 0.6 of the width, cut to whole numbers: 480 gives 456 by 273.6, so 273. One given side
  // sets the other: width 500 gives height 300, and height 240 gives width 400.
  for (const auto& c : {Case{480, 800, 0, 0, 456, 273}, Case{1024, 680, 0, 0, 972, 583},
                        Case{1024, 680, 500, 0, 500, 300}, Case{1024, 680, 0, 240, 400, 240}}) {
    runtime::Stage other(c.stageW, c.stageH, 24);
    auto d = LeaveUi::make(other, *root, c.width, c.height);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->uiWidth(), c.uiWidth);
    EXPECT_EQ(d->uiHeight(), c.uiHeight);
    EXPECT_FALSE(d->visible());
  }
  runtime::Stage phone(480, 800, 24);
  auto d = LeaveUi::make(phone, *root);
  phone.addChild(d);
  // Half of what is left over on each axis: (480 - 456) / 2 = 12 and (800 - 273) / 2 = 263.5, with
  // the half kept.
  EXPECT_EQ(d->x(), 12);
  EXPECT_EQ(d->y(), 263.5);
  EXPECT_TRUE(d->visible());
  EXPECT_TRUE(traced("456x273"));
  // The ratios are the made size over 800 by 480: 456 / 800 = 0.57 and 273 / 480 = 0.56875. So 98
  // becomes 55.86 and 204 becomes 116.025.
  EXPECT_TRUE(traced("new coordinates : 55.8"));  // 98 and 204 by the ratios, 0.57 and 0.56875
  EXPECT_TRUE(traced("x116.02"));
}

TEST_F(LeaveUiTest, BackOpensTheLeaveFaceNoTakesItAwayAndTheSoundIsLeftAlone) {
  ASSERT_FALSE(up());
  key(runtime::Keyboard::BACK);
  // The second press finds the dialog already up; it still sends a notice, but must not wire the
  // buttons a second time.
  key(runtime::Keyboard::BACK);
  ASSERT_TRUE(up());
  EXPECT_TRUE(face("leave_ui")->visible());
  EXPECT_FALSE(face("resume_ui")->visible());
  EXPECT_EQ(stage->getChildAt(stage->numChildren() - 1), dialog) << "on top of the stage";
  EXPECT_EQ(notices, (std::vector<std::string>{LeaveUi::EVENT_LEAVE_OPEN, LeaveUi::EVENT_LEAVE_OPEN}));
  int nos = 0;
  runtime::lifelong(dialog->on(runtime::Event::REMOVED_FROM_STAGE, [&](runtime::Event&) { ++nos; }));
  tap(button("leaveui_no"));
  EXPECT_FALSE(up());
  EXPECT_EQ(nos, 1) << "one reaction per press, whatever the openings";
  EXPECT_FALSE(muted());
  EXPECT_FALSE(Application::instance().exitRequested());
}

TEST_F(LeaveUiTest, YesEndsTheAppWithTheSoundMuted) {
  // The menu key brings the same leave face as the back key.
  key(runtime::Keyboard::MENU);
  tap(button("leaveui_yes"));
  EXPECT_TRUE(Application::instance().exitRequested());
  EXPECT_TRUE(muted());
}

TEST_F(LeaveUiTest, TheBackgroundBringsTheResumeFaceWithTheSoundMutedAndATapGoesOn) {
  Application::instance().deactivate();
  ASSERT_TRUE(up());
  EXPECT_TRUE(dialog->resumeOn);
  EXPECT_TRUE(muted());
  // Coming back does not by itself close the dialog or bring the sound back; the tap below does
  // both.
  Application::instance().activate();
  EXPECT_TRUE(up()) << "it waits for the tap";
  tap(face("resume_ui"));
  EXPECT_FALSE(up());
  EXPECT_FALSE(dialog->resumeOn);
  EXPECT_FALSE(muted());
  EXPECT_EQ(notices, (std::vector<std::string>{LeaveUi::EVENT_RESUME_OPEN, LeaveUi::EVENT_RESUME_CLOSE}));
}

TEST_F(LeaveUiTest, WhileTheDialogIsUpTheGameAroundItTakesNoTouch) {
  API::eventListener().send(GameType::SKIP, 1);
  frames(40);
  auto panel = std::dynamic_pointer_cast<SkipStepPanel>(find({"skipPanel"}));
  ASSERT_TRUE(panel);
  // Kept for comparison, since a press that reached the music button would toggle it.
  const bool musicOn = MusicController::getInstance().isRunning();
  // Presses a point and not a node, so the stage itself decides what is hit. The 20 frames after
  // it give the steps panel time to slide down if it was reached.
  auto press = [this](runtime::Point p) {
    stage->pointerDown(0, p);
    frames(1);
    stage->pointerUp(0, p);
    frames(20);
  };
  // Over the steps button, in the side margins, the top and the bottom one (over the
  // music button and the steps panel's edge too).
  const runtime::Point around[] = {{74, 30}, {12, 340}, {1012, 340}, {512, 20}, {980, 30}, {512, 668}};
  for (bool leaveFace : {false, true}) {
    SCOPED_TRACE(leaveFace ? "leave face" : "resume face");
    if (leaveFace) key(runtime::Keyboard::BACK);
    else Application::instance().deactivate();
    ASSERT_TRUE(up());
    for (runtime::Point p : around) {
      press(p);
      EXPECT_FALSE(panel->isShow) << p.x << "," << p.y;
      EXPECT_EQ(root->currentStep(), 1) << p.x << "," << p.y;
      EXPECT_EQ(MusicController::getInstance().isRunning(), musicOn) << p.x << "," << p.y;
      EXPECT_TRUE(up()) << "a press beside the faces leaves the dialog up";
    }
    // Each face has its own way out: the No button on the leave face, a tap on the resume face
    // itself.
    tap(leaveFace ? button("leaveui_no") : face("resume_ui"));
    ASSERT_FALSE(up());
  }
  // Shows that this point does hit the steps button, so the same press failed above because of the
  // dialog and not for want of aim.
  press({74, 30});
  EXPECT_TRUE(panel->isShow) << "with the dialog gone, the same press opens the steps panel";
}

TEST_F(LeaveUiTest, BackOnTheResumeFaceSwitchesToTheLeaveFaceAndNoLeavesTheSoundMuted) {
  Application::instance().deactivate();
  Application::instance().activate();
  key(runtime::Keyboard::BACK);
  EXPECT_TRUE(face("leave_ui")->visible());
  EXPECT_FALSE(dialog->resumeOn);
  // The trip to the background muted the sound, and No only takes the dialog away; the tap on the
  // resume face that would bring the sound back never came.
  tap(button("leaveui_no"));
  EXPECT_FALSE(up());
  EXPECT_TRUE(muted());
}

TEST_F(LeaveUiTest, AnotherPartysScreenOrAnInterstitialSparesTheResumeFace) {
  root->preloaderActive = true;  // an interstitial under way
  Application::instance().deactivate();
  EXPECT_FALSE(up());
  EXPECT_FALSE(muted());
  // The test takes this flag down by hand, while the one below is used up by the trip it spares.
  root->preloaderActive = false;
  Application::instance().activate();

  root->chartBoostInterstitial = true;
  Application::instance().deactivate();
  EXPECT_FALSE(up());
  EXPECT_FALSE(root->chartBoostInterstitial) << "the flag spares exactly one";
  Application::instance().activate();
  // A second trip with no flag set, so the resume face comes up again.
  Application::instance().deactivate();
  EXPECT_TRUE(up());
}

TEST_F(LeaveUiTest, AKeyWithoutMeaningMutesTheSoundButTheGamesControlsAndSearchDoNot) {
  for (unsigned code :
       {runtime::Keyboard::SEARCH, runtime::Keyboard::LEFT, runtime::Keyboard::UP, runtime::Keyboard::SPACE}) {
    key(code);
    EXPECT_FALSE(muted()) << code;
  }
  // Comes last because it mutes the sound, and the checks in the loop need it still on.
  key(runtime::Keyboard::OTHER);
  EXPECT_TRUE(muted());
  EXPECT_FALSE(up());
}

}  // namespace
}  // namespace game
