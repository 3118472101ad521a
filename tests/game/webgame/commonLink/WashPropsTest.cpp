// The washing props on their own: the tools' per-frame rules, the marks' looks.
#include "../../steps/WashFixture.h"
#include "game/webgame/commonLink/component/Bubble.h"
#include "game/webgame/commonLink/props/WashTool.h"
#include "game/webgame/commonLink/props/Waterstain.h"

namespace game {
namespace {

using WashProps = WashFixture;

TEST_F(WashProps, ShowerWashesOnlyAtFullSprayReachedOnTheTenthHeldFrame) {
  auto shower = tool<Shower>("Shower", "shower");
  auto& music = MusicController::getInstance();
  EXPECT_TRUE(music.isActive("shower"));  // the loop runs, silent, from the start
  EXPECT_EQ(music.getSoundVolume("shower"), 0);
  shower->setIsMouseDown(true);
  frames(9);
  EXPECT_FALSE(shower->canWash());
  EXPECT_NEAR(music.getSoundVolume("shower"), 0.9, 1e-6);
  frames(1);
  EXPECT_TRUE(shower->canWash());
  EXPECT_EQ(shower->getChildByName("b")->alpha(), 1);
  frames(5);
  EXPECT_TRUE(shower->canWash());  // held at 1
  shower->setIsMouseDown(false);
  frames(1);
  EXPECT_FALSE(shower->canWash());
  EXPECT_NEAR(shower->sprayLevel(), 0.9, 1e-9);
  frames(20);
  EXPECT_EQ(shower->sprayLevel(), 0);  // and no lower
  shower->dispose();
  EXPECT_FALSE(music.isActive("shower"));
}

TEST_F(WashProps, ShowerSoundStaysSilentWithSoundSwitchedOff) {
  auto& music = MusicController::getInstance();
  music.setIsRunning(false);
  auto shower = tool<Shower>("Shower", "shower");
  shower->setIsMouseDown(true);
  frames(12);
  EXPECT_TRUE(shower->canWash());
  EXPECT_EQ(music.getSoundVolume("shower"), 0);
}

TEST_F(WashProps, ShowerSoundFollowsTheVolumeSliderAsWellAsTheSpray) {
  auto& music = MusicController::getInstance();
  music.setBgSoundVolume(0.3);
  auto shower = tool<Shower>("Shower", "shower");
  shower->setIsMouseDown(true);
  frames(5);
  EXPECT_NEAR(music.getSoundVolume("shower"), 0.3 * 0.5, 1e-6);
  frames(10);
  EXPECT_NEAR(music.getSoundVolume("shower"), 0.3, 1e-6);  // full spray is the slider's volume, no louder
}

TEST_F(WashProps, SpongeCountsFramesThatMovedMoreThanTenUnitsAndSoundsOnEveryThird) {
  struct Case {
    double step;
    int counted;
  };
  for (Case c : {Case{10, 0}, Case{11, 3}}) {
    SCOPED_TRACE(c.step);
    MusicController::getInstance().stopAllSound();
    auto sponge = tool<Sponge>("Sponge", "sponge");
    frames(1);
    sponge->setIsMouseDown(true);
    for (int i = 0; i < 3; ++i) {
      sponge->setX(sponge->x() + c.step);
      frames(1);
    }
    EXPECT_EQ(sponge->scrubFrames(), c.counted);
    EXPECT_EQ(MusicController::getInstance().isActive("sponge"), c.counted == 3);
    sponge->setIsMouseDown(false);
    sponge->setX(sponge->x() + 50);  // moves while the finger is up: not counted
    frames(1);
    EXPECT_EQ(sponge->scrubFrames(), c.counted);
    sponge->removeFromParent();
    EXPECT_TRUE(sponge->disposed());  // taken off the stage, it disposes itself
  }
}

TEST_F(WashProps, TowelRubsWithASoundOnItsFirstMovedFrameAndThenEveryFifthFrame) {
  auto towel = tool<Towel>("Towel", "towel");
  frames(1);
  towel->setIsMouseDown(true);
  towel->setHasTest(true);
  auto rubs = [this] {
    int n = 0;
    for (auto& l : traces) n += l == "gop this";
    return n;
  };
  towel->setY(towel->y() + 20);  // down: the swing only follows x
  frames(1);
  EXPECT_EQ(rubs(), 1);
  EXPECT_TRUE(MusicController::getInstance().isActive("towel"));
  for (int i = 0; i < 4; ++i) {
    towel->setY(towel->y() + 20);
    frames(1);
  }
  EXPECT_EQ(rubs(), 1);
  frames(1);  // the fifth frame after, but it did not move
  EXPECT_EQ(rubs(), 1);
  towel->setY(towel->y() + 20);
  frames(1);  // frame count 6: not a multiple of five
  EXPECT_EQ(rubs(), 1);
  for (int i = 0; i < 4; ++i) {
    towel->setY(towel->y() + 20);
    frames(1);
  }
  EXPECT_EQ(rubs(), 2);  // count 10
  towel->setHasTest(false);
  for (int i = 0; i < 10; ++i) {
    towel->setY(towel->y() + 20);
    frames(1);
  }
  EXPECT_EQ(rubs(), 2);  // off the car: silent, not counted
  EXPECT_EQ(towel->rubFrames(), 11);
}

TEST_F(WashProps, TowelMovingLeftOrRestingStaysOnItsFirstFrame) {
  auto towel = tool<Towel>("Towel", "towel");
  ASSERT_GT(towel->totalFrames(), 1);
  for (double dx : {-40.0, 0.0}) {
    for (int i = 0; i < 8; ++i) {
      towel->setX(towel->x() + dx);
      frames(1);
      EXPECT_EQ(towel->currentFrame(), 1);
      EXPECT_FALSE(towel->isPlaying());
      EXPECT_LT(towel->swing(), 10);
    }
  }
  towel->setX(towel->x() + 400);  // a hard swing to the right leaves the clip as it is
  frames(1);
  EXPECT_GE(towel->swing(), 10);
  EXPECT_EQ(towel->currentFrame(), 1);
}

TEST_F(WashProps, MarksKeepTheirLooksAndStartWhenAsked) {
  auto bubble = std::dynamic_pointer_cast<Bubble>(runtime::ClipLibrary::instance().createClip("Bubble"));
  ASSERT_TRUE(bubble);
  auto content = bubble->child<runtime::MovieClip>("content");
  ASSERT_TRUE(content);
  ASSERT_GE(content->totalFrames(), 4);
  EXPECT_EQ(bubble->showNum(), 1);
  bubble->setShowNum(4);
  EXPECT_EQ(content->currentFrame(), 4);
  layer->addChild(bubble);
  EXPECT_FALSE(bubble->mouseEnabled());
  EXPECT_FALSE(bubble->mouseChildren());
  frames(3);
  EXPECT_EQ(content->currentFrame(), 4);
  bubble->remove();
  EXPECT_FALSE(bubble->parent());
  bubble->remove();  // not in a layer any more: nothing

  auto stain = mark<Waterstain>(pet, "Waterstain", 50, 60);
  EXPECT_EQ(stain->alpha(), 0);  // unseen until a rinse wets it
  EXPECT_EQ(stain->x(), 50);
  auto running = stain->child<runtime::MovieClip>("a")->child<runtime::MovieClip>("a");
  ASSERT_TRUE(running);
  frames(3);
  EXPECT_EQ(running->currentFrame(), 1);
  stain->show();
  frames(3);
  EXPECT_EQ(running->currentFrame(), 4);

  auto drip = mark<Drip>(pet, "Drip", 80, 90);
  EXPECT_EQ(drip->alpha(), 0);
  EXPECT_EQ(drip->y(), 90);
  frames(3);
  EXPECT_EQ(drip->currentFrame(), 1);
  drip->show();
  frames(2);
  EXPECT_EQ(drip->currentFrame(), 3);
}

}  // namespace
}  // namespace game
