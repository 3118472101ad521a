/*
 * Drives movie clips through hand-built timelines and checks which children exist, where they
 * stand and which callbacks run on each frame. A timeline lists placements, each with a frame
 * span, a function that makes the child and optional keys to tween between. Clips move either by
 * direct calls such as gotoAndStop, which take effect at once, or by ticks of the stage that holds
 * them. Frames count from 1, and most tests share a ten-frame clip already on a stage, whose
 * expected values follow from its two keys.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/display/MovieClip.h"
#include "runtime/display/Stage.h"

using namespace runtime;

namespace {

// Halfway through a tween it gives 0.25 where a linear one gives 0.5, so a missing ease is easy to
// tell.
double easeSquare(double t) { return t * t; }

// Ten frames; "a" lives on 1-3 and 7-10 (two placements of one name, so re-entry makes a
// new instance), "b" on 1-10 with a move from x 0 at frame 1 to x 90 at frame 10.
std::shared_ptr<Timeline> tenFrames(int* made) {
  auto tl = std::make_shared<Timeline>();
  tl->totalFrames = 10;
  tl->labels = {{"start", 1}, {"middle", 5}, {"end", 10}};
  // The maker keeps the caller's pointer and counts each "a" it builds, so the integer must
  // outlive the timeline. "b" has its own maker and is not counted.
  auto maker = [made] {
    ++*made;
    return std::make_shared<Sprite>();
  };
  tl->placements.push_back({"a", 1, 3, maker, {}});
  Placement b{"b", 1, 10, [] { return std::make_shared<Sprite>(); }, {}};
  // Only frame, tweenToNext and the end values are set; x and alpha of the first key stay at their
  // defaults, 0 and 1. At frame 4 the tween is (4 - 1) / (10 - 1) = 1/3 done, which gives x 30 and
  // alpha 0.7.
  PlacementKey k1;
  k1.frame = 1;
  k1.tweenToNext = true;
  PlacementKey k2;
  k2.frame = 10;
  k2.x = 90;
  k2.alpha = 0.1;
  // The keys must be in place before push_back, which stores a copy of b.
  b.keys = {k1, k2};
  tl->placements.push_back(b);
  tl->placements.push_back({"a", 7, 10, maker, {}});
  return tl;
}

struct ClipOnStage : ::testing::Test {
  // Members are set up in this order and destroyed in reverse, so made exists before the timeline
  // takes its address and is still there when the clip goes.
  int made = 0;
  std::shared_ptr<Stage> stage = std::make_shared<Stage>();
  std::shared_ptr<MovieClip> clip = std::make_shared<MovieClip>(tenFrames(&made));
  void SetUp() override { stage->addChild(clip); }
};

// The maker runs three times: for frame 1, for the jump to 8 and for the jump back to 2. Frame 3
// lies in the same span as frame 1 and reuses the child. Holding first and second keeps the old
// nodes alive, so a new one cannot happen to get the same address.
TEST_F(ClipOnStage, PerFrameChildrenKeepTheirInstanceAndRenewOnReentry) {
  NodePtr first = clip->getChildByName("a");
  ASSERT_TRUE(first);
  clip->gotoAndStop(3);
  EXPECT_EQ(clip->getChildByName("a"), first);
  clip->gotoAndStop(5);
  EXPECT_EQ(clip->getChildByName("a"), nullptr);
  EXPECT_EQ(first->parent(), nullptr);
  clip->gotoAndStop(8);
  NodePtr second = clip->getChildByName("a");
  ASSERT_TRUE(second);
  EXPECT_NE(second, first);
  clip->gotoAndStop(2);
  EXPECT_NE(clip->getChildByName("a"), second);
  EXPECT_EQ(made, 3);
  // Depth follows the placements: "a" of frames 1-3 stands under "b".
  EXPECT_EQ(clip->getChildIndex(clip->getChildByName("a").get()), 0);
}

TEST_F(ClipOnStage, KeyframesTweenUntilCodeTakesOver) {
  auto b = clip->getChildByName("b");
  clip->gotoAndStop(4);
  EXPECT_NEAR(b->x(), 30, 1e-9);
  EXPECT_NEAR(b->alpha(), 1 - 0.9 / 3, 1e-9);
  clip->gotoAndStop(10);
  EXPECT_NEAR(b->x(), 90, 1e-9);
  // Once code has set x, the timeline leaves it alone: frame 4 would put it at 30, but 500 stays.
  b->setX(500);
  clip->gotoAndStop(4);
  EXPECT_DOUBLE_EQ(b->x(), 500);
}

// Looking ahead gives the transform the timeline then sets, and nothing where it cannot
// know: stopped, past the last frame, leaving the span, or once code placed the child.
TEST_F(ClipOnStage, TimelineTransformAheadIsWhatTheFrameThenShows) {
  auto b = clip->getChildByName("b");
  auto a = clip->getChildByName("a");
  // The clip has to be playing for a look ahead to give an answer. Two frames on from 2 is frame
  // 4, where the span of "a" has ended but "b" is still tweening.
  clip->gotoAndPlay(2);
  Matrix ahead;
  ASSERT_TRUE(clip->timelineTransformAhead(*b, 2, ahead));
  EXPECT_FALSE(clip->timelineTransformAhead(*a, 2, ahead)) << "a leaves after frame 3";
  // Asked again so that ahead holds b's transform for the comparison, whatever the refused query
  // for a did to it.
  ASSERT_TRUE(clip->timelineTransformAhead(*b, 2, ahead));
  stage->advanceFrame();
  stage->advanceFrame();
  EXPECT_EQ(clip->currentFrame(), 4);
  EXPECT_NEAR(ahead.tx, b->transform().tx, 1e-9);
  EXPECT_NEAR(ahead.a, b->transform().a, 1e-9);
  // From frame 4, seven more would be frame 11 of 10. Looking ahead does not wrap, though playing
  // does.
  EXPECT_FALSE(clip->timelineTransformAhead(*b, 7, ahead)) << "past the last frame";
  clip->stop();
  EXPECT_FALSE(clip->timelineTransformAhead(*b, 1, ahead));
  // Playing again rules out the stopped clip as the cause, so the last refusal comes from setX
  // alone.
  clip->play();
  b->setX(5);
  EXPECT_FALSE(clip->timelineTransformAhead(*b, 1, ahead)) << "placed by code";
}

TEST(MovieClip, KeyEaseShapesTheTween) {
  auto tl = std::make_shared<Timeline>();
  tl->totalFrames = 3;
  Placement p{"p", 1, 3, [] { return std::make_shared<Sprite>(); }, {}};
  PlacementKey a, b;
  a.frame = 1;
  a.tweenToNext = true;
  a.ease = &easeSquare;
  a.rotation = 170;
  b.frame = 3;
  b.x = 100;
  b.rotation = -170;  // the short way is across 180
  p.keys = {a, b};
  tl->placements.push_back(p);
  MovieClip clip(tl);
  clip.gotoAndStop(2);
  auto n = clip.getChildByName("p");
  // Frame 2 is halfway, and the ease turns 0.5 into 0.25: x is 25. The rotation goes 20 degrees
  // from 170 across 180 to -170, and a quarter of that gives 175.
  EXPECT_NEAR(n->x(), 25, 1e-9);
  EXPECT_NEAR(std::abs(n->rotation()), 175, 1e-9);
}

TEST_F(ClipOnStage, LabelsAndNavigation) {
  EXPECT_EQ(clip->totalFrames(), 10);
  EXPECT_EQ(clip->currentLabel(), "start");
  clip->gotoAndStop("middle");
  EXPECT_EQ(clip->currentFrame(), 5);
  EXPECT_EQ(clip->currentFrameLabel(), "middle");
  // Past frame 5 currentLabel still names the last label reached, while currentFrameLabel is empty
  // on a frame that has no label of its own.
  clip->nextFrame();
  EXPECT_EQ(clip->currentFrame(), 6);
  EXPECT_EQ(clip->currentLabel(), "middle");
  EXPECT_EQ(clip->currentFrameLabel(), "");
  clip->prevFrame();
  clip->prevFrame();
  EXPECT_EQ(clip->currentFrame(), 4);
  // Frame numbers past the end are held at the last frame, and nextFrame stays there as well.
  clip->gotoAndStop(99);
  EXPECT_EQ(clip->currentFrame(), 10);
  clip->nextFrame();
  EXPECT_EQ(clip->currentFrame(), 10);
  // Asking for an unknown label gives 0, which is no valid frame, while going to one throws.
  EXPECT_EQ(clip->frameOfLabel("none"), 0);
  EXPECT_THROW(clip->gotoAndPlay("none"), std::invalid_argument);
}

TEST_F(ClipOnStage, HooksFireOnEveryArrivalButNotOnAGotoToTheSameFrame) {
  std::vector<std::string> log;
  clip->addFrameScript(5, [&] { log.push_back("script5"); });
  clip->onLabel("middle", [&] { log.push_back("label"); });
  clip->onFrame(5, [&] { log.push_back("frame5"); });
  clip->gotoAndStop(5);
  EXPECT_EQ(log, (std::vector<std::string>{"script5", "label", "frame5"}));
  clip->gotoAndStop(5);  // already there: no arrival
  EXPECT_EQ(log.size(), 3u);
  // Leaving for frame 1 makes the next goto a real arrival, so all three hooks run again.
  clip->gotoAndStop(1);
  clip->gotoAndPlay(5);
  EXPECT_EQ(log.size(), 6u);
  // Played through: the tick that reaches 5 again fires them again.
  for (int i = 0; i < 10; ++i) stage->advanceFrame();
  // Ten ticks from frame 5 pass 10, wrap to 1 and end on 5, which adds one more round of three
  // entries.
  EXPECT_EQ(log.size(), 9u);
  EXPECT_EQ(clip->currentFrame(), 5);
}

TEST_F(ClipOnStage, OnceOnLastFrameRunsOnceAndARemovedHookNever) {
  int last = 0, removed = 0;
  clip->onceOnLastFrame([&] { ++last; });
  auto id = clip->onFrame(10, [&] { ++removed; });
  clip->removeHook(id);
  clip->gotoAndStop(10);
  clip->gotoAndStop(1);
  clip->gotoAndStop(10);
  EXPECT_EQ(last, 1);
  EXPECT_EQ(removed, 0);
}

TEST_F(ClipOnStage, AGotoInsideAScriptStopsTheRestOfThatFramesActions) {
  std::vector<std::string> log;
  // The goto runs from inside the script and carries out frame 6's actions at once, so "h6" is
  // logged. Back in frame 2 the clip has moved on, and the pending "h2" must be dropped.
  clip->addFrameScript(2, [&] {
    log.push_back("s2");
    clip->gotoAndStop(6);
  });
  clip->onFrame(2, [&] { log.push_back("h2"); });
  clip->onFrame(6, [&] { log.push_back("h6"); });
  clip->gotoAndStop(2);
  EXPECT_EQ(log, (std::vector<std::string>{"s2", "h6"}));
  EXPECT_EQ(clip->currentFrame(), 6);
}

TEST_F(ClipOnStage, TickOrderIsAdvanceThenEnterFrameThenScriptsParentsFirst) {
  auto tl = std::make_shared<Timeline>();
  tl->totalFrames = 2;
  auto child = std::make_shared<MovieClip>(tl);
  clip->addChild(child);
  std::vector<std::string> log;
  runtime::lifelong(clip->addEventListener(
      Event::ENTER_FRAME, Listener([&](Event&) { log.push_back("enter@" + std::to_string(clip->currentFrame())); })));
  clip->addFrameScript(2, [&] { log.push_back("parent2"); });
  child->addFrameScript(2, [&] { log.push_back("child2"); });
  // Both show frame 1 with pending frame-1 actions: that tick holds them on frame 1.
  stage->advanceFrame();
  EXPECT_EQ(clip->currentFrame(), 1);
  stage->advanceFrame();
  // On the second tick both clips move to frame 2 first, then ENTER_FRAME is sent, then the
  // scripts run, parent before child. The first tick leaves only "enter@1".
  EXPECT_EQ(log, (std::vector<std::string>{"enter@1", "enter@2", "parent2", "child2"}));
  EXPECT_EQ(child->currentFrame(), 2);
  stage->advanceFrame();
  EXPECT_EQ(child->currentFrame(), 1);  // wraps
}

TEST(MovieClip, FrameOneScriptOfANewClipRunsAtTheFirstTick) {
  auto stage = std::make_shared<Stage>();
  auto tl = std::make_shared<Timeline>();
  tl->totalFrames = 3;
  auto clip = std::make_shared<MovieClip>(tl);
  int ran = 0;
  clip->addFrameScript(1, [&] { ++ran; });
  stage->addChild(clip);
  stage->advanceFrame();
  EXPECT_EQ(ran, 1);
  EXPECT_EQ(clip->currentFrame(), 1);
  stage->advanceFrame();
  EXPECT_EQ(clip->currentFrame(), 2);
  EXPECT_EQ(ran, 1);
}

// Records how often constructed() runs and whether the children of frame 1 can already be found by
// name at that point.
class BoundClip : public MovieClip {
 public:
  int constructedRuns = 0;
  NodePtr foundAtConstruction;

 protected:
  void constructed() override {
    ++constructedRuns;
    foundAtConstruction = getChildByName("a");
    addFrameScript(1, [] {});  // scripts may be registered here
  }
};

TEST(MovieClip, ConstructedRunsOnceAfterFrameOneIsBuilt) {
  int made = 0;
  auto clip = std::make_shared<BoundClip>();
  clip->addFrameScript(4, [] {});  // before the timeline: kept
  clip->setTimeline(tenFrames(&made));
  EXPECT_EQ(clip->constructedRuns, 1);
  EXPECT_TRUE(clip->foundAtConstruction);
  clip->setTimeline(tenFrames(&made));
  // A second timeline does not run constructed() again. The count of two below is one "a" and one
  // "b"; leftovers from the first timeline would make it four.
  EXPECT_EQ(clip->constructedRuns, 1);
  EXPECT_EQ(clip->numChildren(), 2);  // the first timeline's children were taken down
}

// The clip is never added to the stage, so the ticks do not reach it and it stays on frame 1.
TEST(MovieClip, ClipsOffTheStageDoNotAdvance) {
  auto stage = std::make_shared<Stage>();
  auto tl = std::make_shared<Timeline>();
  tl->totalFrames = 4;
  auto clip = std::make_shared<MovieClip>(tl);
  stage->advanceFrame();
  stage->advanceFrame();
  EXPECT_EQ(clip->currentFrame(), 1);
}

}  // namespace
