/*
 * Follows one floating number from its start position up to its removal from the container,
 * counting stage frames.
 */
#include <gtest/gtest.h>

#include "game/support/GameWorld.h"
#include "game/webgame/utils/TextUpUtis.h"
#include "runtime/text/TextField.h"

namespace game {
namespace {

using StageTest = GameOnStage;

TEST_F(StageTest, FloatingGoldRisesFadesAndVanishes) {
  TextUpUtis::initContainer(root);
  TextUpUtis::addText(500);
  auto label = std::dynamic_pointer_cast<runtime::TextField>(root->getChildAt(0));
  ASSERT_TRUE(label);
  EXPECT_EQ(label->text(), "500");
  EXPECT_EQ(label->x(), 512);
  EXPECT_EQ(label->y(), 340);
  // The rise covers 250 in two seconds, so halfway the label is 187.5 up, at 152.5.
  frames(24);  // one second: quadratic ease-out is three quarters there
  EXPECT_NEAR(label->y(), 340 - 250 * 0.75, 1.0);
  // Frame 49 is just past the end.
  frames(25);
  EXPECT_EQ(root->numChildren(), 0);
}

}  // namespace
}  // namespace game
