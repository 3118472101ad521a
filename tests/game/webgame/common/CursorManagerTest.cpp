/*
 * Tests, on a bare stage, the exchange between the item held in hand and the system cursor as the
 * pointer enters and leaves a registered control.
 */
#include <gtest/gtest.h>

#include "game/support/GameWorld.h"
#include "game/webgame/common/CursorManager.h"
#include "runtime/input/Application.h"

namespace game {
namespace {

using StageTest = GameOnStage;

TEST_F(StageTest, TheHandsItemGivesWayToTheCursorOverARegisteredControl) {
  auto sponge = box(0, 0, 10, 10);
  auto next = std::make_shared<runtime::Sprite>();
  // The box reaches from (600, 400) to (720, 520), so (650, 450) hits it and (100, 100) misses.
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
  // Dropping the item shows the cursor without waiting for a move.
  cursor.addHandsItem(nullptr);
  EXPECT_TRUE(runtime::Mouse::visible());
  stage->pointerMove(0, {650, 450});  // no hands item: nothing changes
  EXPECT_TRUE(sponge->visible());
  cursor.clearAllDynamic();
}

}  // namespace
}  // namespace game
