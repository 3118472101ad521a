/*
 * Moves the pointer onto and off a button and checks that the button swells and then returns to
 * its own scale.
 */
#include <gtest/gtest.h>

#include "game/support/GameWorld.h"
#include "game/webgame/gameHelp/ElasticBtnHelps.h"

namespace game {
namespace {

using StageTest = GameOnStage;

TEST_F(StageTest, AnElasticButtonGrowsByATenthAndSpringsBack) {
  auto button = std::make_shared<runtime::Sprite>();
  button->addChild(box(0, 0, 100, 100));
  // Unequal scales show that each axis keeps its own base: 0.8 * 1.1 = 0.88 and 0.6 * 1.1 = 0.66.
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

}  // namespace
}  // namespace game
