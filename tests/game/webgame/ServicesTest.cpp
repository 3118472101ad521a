/*
 * Tests the cursor, effects, floating text, button and grey-filter helpers by what they do to real
 * display nodes. The stage fixture clears the shared bus, sets the clock to 0 and starts the frame
 * loop on a new stage with a plain `root`. Tests then send pointer or bus events, run a known
 * number of frames and read positions, scales and child counts. The grey test needs no stage and
 * applies its filter straight to a bitmap.
 */
#include <gtest/gtest.h>

#include "game/webgame/common/BusEventListener.h"
#include "game/webgame/common/CursorManager.h"
#include "game/webgame/common/EffectManager.h"
#include "game/webgame/gameHelp/ElasticBtnHelps.h"
#include "game/webgame/type/GameType.h"
#include "game/webgame/utils/DisplayObjectFilter.h"
#include "game/webgame/utils/TextUpUtis.h"
#include "runtime/clips/ClipLibrary.h"
#include "runtime/core/Runtime.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/Shape.h"
#include "runtime/display/Stage.h"
#include "runtime/filters/ColorMatrixFilter.h"
#include "runtime/input/Application.h"
#include "runtime/text/TextField.h"
#include "runtime/time/Clock.h"

namespace game {
namespace {

// A stage with a frame loop on the virtual clock.
class StageTest : public ::testing::Test {
 protected:
  // The bus is cleared before a test connects anything, so helpers that listen on it have to be
  // set up in the test body, after this.
  void SetUp() override {
    API::eventListener().clear();
    runtime::Clock::instance().reset();
    stage = std::make_shared<runtime::Stage>();
    runtime::Runtime::instance().init(stage, true);
    root = std::make_shared<runtime::Sprite>();
    stage->addChild(root);
  }
  void TearDown() override { API::eventListener().clear(); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) runtime::Runtime::instance().frame();
  }
  std::shared_ptr<runtime::Shape> box(double x, double y, double w, double h) {
    auto s = std::make_shared<runtime::Shape>();
    s->graphics().beginFill(0x3366CC);
    s->graphics().drawRect(0, 0, w, h);
    s->setX(x);
    s->setY(y);
    return s;
  }
  runtime::StagePtr stage;
  std::shared_ptr<runtime::Sprite> root;
};

TEST_F(StageTest, TheHandsItemGivesWayToTheCursorOverARegisteredControl) {
  auto sponge = box(0, 0, 10, 10);
  auto next = std::make_shared<runtime::Sprite>();
  // The control covers x 600 to 720 and y 400 to 520: the pointer at (650, 450) is over it, and at
  // (100, 100) it is off both nodes.
  next->addChild(box(600, 400, 120, 120));
  root->addChild(sponge);
  root->addChild(next);
  auto& cursor = CursorManager::getInstance();
  cursor.addDynamic(next);
  cursor.addHandsItem(sponge);
  runtime::Mouse::hide();
  stage->pointerMove(0, {650, 450});
  EXPECT_FALSE(sponge->visible());
  EXPECT_TRUE(runtime::Mouse::visible());
  stage->pointerMove(0, {100, 100});
  EXPECT_TRUE(sponge->visible());
  EXPECT_FALSE(runtime::Mouse::visible());
  // Giving up the hands item brings the system cursor back at once, without a pointer move.
  cursor.addHandsItem(nullptr);
  EXPECT_TRUE(runtime::Mouse::visible());
  stage->pointerMove(0, {650, 450});  // no hands item: nothing changes
  EXPECT_TRUE(sponge->visible());
  // The manager is shared by the whole program, so the control is taken off before its stage goes.
  cursor.clearAllDynamic();
}

TEST_F(StageTest, AnEffectPlaysAtTheCentreAndShieldsTapsUntilItsLastFrame) {
  ASSERT_TRUE(runtime::ClipLibrary::instance().load(CARWASH_TEST_DATA "/effects/library.json"));
  EffectManager::init(root);
  int taps = 0;
  auto button = box(0, 0, 1024, 680);
  // The button fills the 1024 by 680 stage and lies at the bottom, so a tap anywhere reaches it
  // unless something above takes it.
  root->addChildAt(button, 0);
  button->addEventListener(runtime::MouseEvent::CLICK, runtime::Listener([&](runtime::Event&) { ++taps; }));
  API::eventListener().send(GameType::EFFECT, EffectType::ADD_GOLD);
  // The effect's clip is the child just below the topmost one, centred at 1024 / 2 and 680 / 2.
  auto clip = root->getChildAt(root->numChildren() - 2);
  EXPECT_EQ(clip->x(), 512);
  EXPECT_EQ(clip->y(), 340);
  EXPECT_TRUE(EffectManager::shieldShown());
  stage->pointerDown(0, {100, 100});
  stage->pointerUp(0, {100, 100});
  EXPECT_EQ(taps, 0);
  frames(4);
  EXPECT_FALSE(EffectManager::shieldShown());
  EXPECT_EQ(root->numChildren(), 1);
  stage->pointerDown(0, {100, 100});
  stage->pointerUp(0, {100, 100});
  // One, not two: the tap made under the shield is dropped, not kept for later.
  EXPECT_EQ(taps, 1);

  // An unknown effect name adds neither a clip nor a shield.
  API::eventListener().send(GameType::EFFECT, "noSuchEffect");
  EXPECT_EQ(root->numChildren(), 1);
}

TEST_F(StageTest, FloatingGoldRisesFadesAndVanishes) {
  TextUpUtis::initContainer(root);
  TextUpUtis::addText(500);
  auto label = std::dynamic_pointer_cast<runtime::TextField>(root->getChildAt(0));
  ASSERT_TRUE(label);
  EXPECT_EQ(label->text(), "500");
  EXPECT_EQ(label->x(), 512);
  EXPECT_EQ(label->y(), 340);
  // Ease-out is 1 - (1 - t)², which is 0.75 at t = 0.5, so the whole rise of 250 takes two
  // seconds. The label is then near 340 - 187.5 = 152.5.
  frames(24);  // one second: quadratic ease-out is three quarters there
  EXPECT_NEAR(label->y(), 340 - 250 * 0.75, 1.0);
  // This makes 49 frames, one past the two seconds, and the label has left its container.
  frames(25);
  EXPECT_EQ(root->numChildren(), 0);
}

TEST_F(StageTest, AnElasticButtonGrowsByATenthAndSpringsBack) {
  auto button = std::make_shared<runtime::Sprite>();
  button->addChild(box(0, 0, 100, 100));
  // Unequal scales other than 1 show that the growth is relative to the button's own size on each
  // axis: 0.8 * 1.1 = 0.88 and 0.6 * 1.1 = 0.66. At this scale the button covers 80 by 60, so (10,
  // 10) is over it and (500, 500) is not.
  button->setScaleX(0.8);
  button->setScaleY(0.6);
  root->addChild(button);
  ElasticBtnHelps elastic;
  elastic.setData(button);
  stage->pointerMove(0, {10, 10});
  frames(30);
  EXPECT_NEAR(button->scaleX(), 0.88, 1e-3);
  EXPECT_NEAR(button->scaleY(), 0.66, 1e-3);
  stage->pointerMove(0, {500, 500});
  frames(30);
  EXPECT_NEAR(button->scaleX(), 0.8, 1e-3);
  EXPECT_NEAR(button->scaleY(), 0.6, 1e-3);
}

TEST(GreyLookTest, TurnsRedIntoEqualChannelsAndReplacesOtherFilters) {
  auto node = std::make_shared<runtime::Shape>();
  // Two filters are set first, so that a single one afterwards proves replacement and not
  // addition.
  node->setFilters({std::make_shared<runtime::ColorMatrixFilter>(), std::make_shared<runtime::ColorMatrixFilter>()});
  DisplayObjectFilter::gray(node);
  ASSERT_EQ(node->filters().size(), 1u);
  runtime::BitmapData image(2, 1, true, 0xFFFF0000);
  image.setPixel32(1, 0, 0xFFFFFFFF);
  node->filters()[0]->apply(image.surface());
  std::uint32_t red = image.getPixel32(0, 0);
  // Red's weight in the grey is 0.3086: 78.69 rounds to 79, expected in all three channels, give
  // or take 1.
  int expected = static_cast<int>(0.3086 * 255 + 0.5);
  for (int shift : {16, 8, 0}) EXPECT_NEAR(static_cast<int>((red >> shift) & 0xFF), expected, 1);
  EXPECT_EQ(red >> 24, 0xFFu);
  // White stays white, which holds only if the three weights add up to 1.
  EXPECT_EQ(image.getPixel32(1, 0), 0xFFFFFFFFu);
  node->setFilters({});
  EXPECT_TRUE(node->filters().empty());
}

}  // namespace
}  // namespace game
