// The hand-part step on the real art: three areas rubbed clean by tenths, a held rub that
// carries from one area into the next, the progress, and the gold by the time taken.
#include <algorithm>

#include "OpenStep.h"
#include "game/steps/GameStep7.h"
#include "game/webgame/common/DataVo.h"
#include "game/webgame/common/ShareObjectManager.h"
#include "game/webgame/commonLink/ProgressBar.h"
#include "platform/settings/Settings.h"

namespace game {
namespace {

// The hand step's own rules move on with the tenth rub (`--hand-shine off`); the shine
// a small child sees in between has a test of its own below.
class GameStep7Test : public OpenStep<GameStep7> {
 protected:
  void SetUp() override {
    OpenStep::SetUp();
    GameStep7_1::isMouseDown = false;
    platform::Settings::instance().handShine = "off";
  }
  void startStep(int car = 1) {
    DataVo::petNo = car;
    open(7);
  }
  runtime::ClipPtr areas() const {
    return std::dynamic_pointer_cast<runtime::MovieClip>(find({"petHeader", "innerMC"}));
  }
  runtime::NodePtr target() const {
    static const char* names[] = {"", "mc", "mc1", "mc2"};
    return areas()->getChildByName(names[areas()->currentFrame()]);
  }
  std::shared_ptr<ProgressBar> bar() const { return root->mainClip()->child<ProgressBar>("progressBar"); }
  // A point in the middle of the current area's part.
  runtime::Point onPart() const { return middleOf(target()); }
  // One frame with the finger `dx` along from where it is.
  void rubBy(double dx) {
    const runtime::Point p = stage->pointer();
    stage->pointerMove(0, {p.x + dx, p.y});
    frames(1);
  }
  // Presses on the part and rubs `n` frames.
  void pressAndRub(int n) {
    const runtime::Point m = onPart();
    stage->pointerDown(0, {m.x + m_side * 10, m.y});
    frames(1);
    rubs(n);
  }
  // Rubs `n` frames back and forth across the middle of whichever part is the current
  // one, 20 units a frame, as a child follows the part from area to area.
  void rubs(int n) {
    for (int i = 0; i < n; ++i) {
      const runtime::Point m = onPart();
      stage->pointerMove(0, {m.x + (m_side = -m_side) * 10, m.y});
      frames(1);
    }
  }
  int squeaks() const { return static_cast<int>(std::count(traces.begin(), traces.end(), "[audio] play squeak")); }
  double m_side = 1;
};

// Every area takes exactly ten counted rubs, its clean look one tenth more visible each;
// a rub held through the tenth of one area counts on in the next frame of the next.
TEST_F(GameStep7Test, EachAreaTakesTenRubsAndAHeldRubCarriesOn) {
  startStep();
  ASSERT_EQ(areas()->currentFrame(), 1);
  EXPECT_DOUBLE_EQ(target()->alpha(), 0);
  pressAndRub(0);
  for (int rub = 1; rub <= 10; ++rub) {
    const auto before = target();
    rubs(1);
    EXPECT_NEAR(before->alpha(), rub / 10.0, 1e-9) << "rub " << rub;
  }
  EXPECT_EQ(areas()->currentFrame(), 2) << "the tenth rub moves on at once";
  EXPECT_TRUE(traced("[hand] area 1 clean"));
  EXPECT_DOUBLE_EQ(target()->alpha(), 0);
  rubs(1);  // the finger never lifted
  EXPECT_NEAR(target()->alpha(), 0.1, 1e-9);
  EXPECT_EQ(bar()->value(), 11);
  EXPECT_EQ(squeaks(), 11) << "a squeak for every counted rub";
}

TEST_F(GameStep7Test, SmallMovesAndRubsOffThePartCountNothing) {
  startStep();
  pressAndRub(0);
  for (int i = 0; i < 6; ++i) rubBy(i % 2 ? -10 : 10);  // ten units a frame: not a rub
  EXPECT_DOUBLE_EQ(target()->alpha(), 0);
  const runtime::Rect part = target()->getBounds(stage.get());
  stage->pointerMove(0, {part.left() - 60, part.top() - 4});  // on the paint beside the part
  frames(1);
  for (int i = 0; i < 6; ++i) rubBy(i % 2 ? -20 : 20);
  EXPECT_DOUBLE_EQ(target()->alpha(), 0);
  EXPECT_EQ(squeaks(), 0);
  stage->pointerUp(0, stage->pointer());
  EXPECT_FALSE(GameStep7_1::isMouseDown);
}

// Lifting the finger half-way through an area and pressing again goes on where it was.
TEST_F(GameStep7Test, LiftingAndPressingAgainResumesTheArea) {
  startStep();
  pressAndRub(10);
  ASSERT_EQ(areas()->currentFrame(), 2);
  rubs(4);
  stage->pointerUp(0, stage->pointer());
  EXPECT_FALSE(GameStep7_1::isMouseDown);
  rubs(3);  // the hand still follows, but nothing counts without a press
  EXPECT_NEAR(target()->alpha(), 0.4, 1e-9);
  pressAndRub(6);
  EXPECT_EQ(areas()->currentFrame(), 3);
}

// The progress reaches 30 with the tenth rub of the third area; the end shows once, sends
// one gold effect and pays by the whole seconds since the step began.
TEST_F(GameStep7Test, TheThirdAreaEndsTheStepAndPaysByTime) {
  struct Case {
    int waitSeconds;
    int gold;
  };
  // The 30 rubs take a second and a quarter after the wait.
  for (const Case c : {Case{15, 200}, Case{16, 100}, Case{23, 100}, Case{24, 80}}) {
    SCOPED_TRACE("waited " + std::to_string(c.waitSeconds) + " s");
    ShareObjectManager::getInstance().setShareData(SaveType::SCROE, 0);
    effects.clear();
    traces.clear();
    startStep(3);
    frames(24 * c.waitSeconds);
    pressAndRub(29);
    EXPECT_EQ(bar()->value(), 29);
    EXPECT_TRUE(effects.empty());
    rubs(1);
    EXPECT_EQ(bar()->value(), 30);
    EXPECT_EQ(effects, std::vector<std::string>{"goldEffect"});
    EXPECT_EQ(ShareObjectManager::getInstance().gold(), c.gold);
    EXPECT_TRUE(find({"btnNext"})->visible());
    EXPECT_FALSE(GameStep7_1::isMouseDown) << "the end lets go of the held rub";
    rubs(5);  // rubbing on after the end counts, but pays nothing more
    EXPECT_EQ(bar()->value(), 35);
    EXPECT_DOUBLE_EQ(target()->alpha(), 1);
    EXPECT_EQ(effects.size(), 1u);
    EXPECT_EQ(ShareObjectManager::getInstance().gold(), c.gold);
    stage->pointerUp(0, stage->pointer());
  }
}

// With the shine: the tenth rub leaves the detail clean and shining, with a sparkle over it
// and its sound; rubs in that moment count for nothing, and a second on the next detail
// comes, where the rub still held counts on. The shining moments are not paid for.
TEST_F(GameStep7Test, ACleanDetailShinesAMomentBeforeTheNext) {
  platform::Settings::instance().handShine = "on";
  ShareObjectManager::getInstance().setShareData(SaveType::SCROE, 0);
  startStep();
  frames(24 * 15);
  pressAndRub(10);
  EXPECT_EQ(areas()->currentFrame(), 1) << "the clean detail stays";
  EXPECT_DOUBLE_EQ(target()->alpha(), 1);
  EXPECT_TRUE(areas()->getChildByName("hands")) << "the hand still follows";
  auto sparkle = [this] {
    for (const auto& c : *areas()->children())
      if (auto clip = std::dynamic_pointer_cast<runtime::MovieClip>(c); clip && clip->totalFrames() == 24) return c;
    return runtime::NodePtr();
  };
  ASSERT_TRUE(sparkle()) << "a sparkle over the detail";
  EXPECT_TRUE(sparkle()->getBounds(stage.get()).intersects(target()->getBounds(stage.get())));
  EXPECT_TRUE(traced("[audio] play shine"));
  const int squeaksAtTen = squeaks();
  rubs(23);
  EXPECT_EQ(areas()->currentFrame(), 1);
  EXPECT_EQ(bar()->value(), 10) << "rubs while it shines count for nothing";
  EXPECT_EQ(squeaks(), squeaksAtTen);
  rubs(1);
  EXPECT_EQ(areas()->currentFrame(), 2) << "a second later, the next detail";
  EXPECT_FALSE(sparkle());
  rubs(1);
  EXPECT_NEAR(target()->alpha(), 0.1, 1e-9) << "the held rub counts on";
  rubs(9 + 24 + 10);
  EXPECT_TRUE(traced("[hand] all clean in 16 s: 200 gold")) << "15 s waited and the rubs, not the 2 s of shine";
  stage->pointerUp(0, stage->pointer());
}

// The hand follows the finger instead of the system pointer while the step runs, and the
// pointer comes back, with the hand left where it is, once the step is disposed.
TEST_F(GameStep7Test, TheHandTakesThePointersPlaceUntilTheStepGoes) {
  startStep();
  auto hands = areas()->getChildByName("hands");
  ASSERT_TRUE(hands);
  EXPECT_FALSE(runtime::Mouse::visible());
  stage->pointerMove(0, {300, 300});
  frames(1);
  EXPECT_NEAR(hands->localToGlobal({0, 0}).x, 300, 1e-6);
  for (auto* n = stage->hitTarget({300, 300}).get(); n; n = n->parent())
    EXPECT_NE(n, hands.get()) << "the hand takes no touches";
  step->dispose();
  EXPECT_TRUE(runtime::Mouse::visible());
  stage->pointerMove(0, {600, 500});
  frames(1);
  EXPECT_NEAR(hands->localToGlobal({0, 0}).x, 300, 1e-6);
}

}  // namespace
}  // namespace game
