/*
 * Plays an effect through the shared bus, as the game asks for one, and checks that taps are held
 * back while it runs and reach the game again afterwards.
 */
#include <gtest/gtest.h>

#include "game/support/GameWorld.h"
#include "game/webgame/common/BusEventListener.h"
#include "game/webgame/common/EffectManager.h"
#include "game/webgame/type/GameType.h"
#include "runtime/clips/ClipLibrary.h"

namespace game {
namespace {

using StageTest = GameOnStage;

TEST_F(StageTest, AnEffectPlaysAtTheCentreAndShieldsTapsUntilItsLastFrame) {
  ASSERT_TRUE(runtime::ClipLibrary::instance().load(CARWASH_TEST_DATA "/effects/library.json"));
  EffectManager::init(root);
  int taps = 0;
  // Covers the whole 1024 by 680 area at the bottom of root, so a tap at (100, 100) counts unless
  // something above takes it.
  auto button = box(0, 0, 1024, 680);
  root->addChildAt(button, 0);
  runtime::lifelong(
      button->addEventListener(runtime::MouseEvent::CLICK, runtime::Listener([&](runtime::Event&) { ++taps; })));
  API::eventListener().send(GameType::EFFECT, EffectType::ADD_GOLD);
  // The clip is the last child but one. Its place is half the area: 1024 / 2 = 512 and 680 / 2 =
  // 340.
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
  EXPECT_EQ(taps, 1);

  // An unknown effect name adds nothing to root.
  API::eventListener().send(GameType::EFFECT, "noSuchEffect");
  EXPECT_EQ(root->numChildren(), 1);
}

}  // namespace
}  // namespace game
