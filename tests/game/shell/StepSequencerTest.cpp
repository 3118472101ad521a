/*
 * Checks how StepSequencer picks the next index, swaps one open step for another and keeps the
 * main clip on the matching frame. The fixture registers factories whose steps write each play and
 * dispose into one shared log, so the tests can read the order of calls from it. Steps count from
 * 0 and frames from 1, so step n stands on frame n + 1.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "game/shell/StepSequencer.h"
#include "game/webgame/gameHelp/FadeScreenHelp.h"
#include "runtime/display/MovieClip.h"

namespace game {
namespace {

struct RecordingStep : IGameStep {
  RecordingStep(std::vector<std::string>& into, int stepId) : log(into), id(stepId) {}
  void play(const runtime::ClipPtr&) override { log.push_back("play " + std::to_string(id)); }
  void dispose() override { log.push_back("dispose " + std::to_string(id)); }
  std::vector<std::string>& log;
  int id;
};

class SequencerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto timeline = std::make_shared<runtime::Timeline>();
    timeline->totalFrames = 14;
    main = std::make_shared<runtime::MovieClip>(timeline);
    sequencer.setMain(main);
    // There is no step 6, although the 14 frames include its frame 7; the missing-step test relies
    // on both.
    for (int i : {0, 1, 2, 3, 4, 5, 10})
      sequencer.setStep(i, [this, i] { return std::make_shared<RecordingStep>(log, i); });
  }
  runtime::ClipPtr main;
  StepSequencer sequencer;
  std::vector<std::string> log;
};

TEST_F(SequencerTest, NextIndexFollowsTheDataTypeTable) {
  sequencer.setCurrentStep(5);
  struct Case {
    BusData data;
    std::optional<std::string> type;
    int expected;
  };
  // From step 5, no data gives 6, add 2 gives 7, remove 2 gives 3, and stay takes the number
  // itself. An unknown type falls back to 6, 2.9 is cut to 2, and the text "4" counts as a number.
  std::vector<Case> cases = {
      {{}, std::nullopt, 6}, {2, "add", 7},   {2, "remove", 3}, {0, "stay", 0},
      {3, "other", 6},       {2.9, "add", 7}, {"4", "stay", 4},
  };
  for (auto& c : cases) {
    BusEvent e{"nextGame", c.data, c.type, std::nullopt};
    EXPECT_EQ(sequencer.nextIndex(&e), c.expected) << (c.type ? *c.type : "absent");
  }
  EXPECT_EQ(sequencer.nextIndex(nullptr), 6);
}

TEST_F(SequencerTest, ChangeDisposesMovesTheMainClipAndOpensTheNextStep) {
  // Setting the index opens nothing, so the first change has no step to dispose.
  sequencer.setCurrentStep(-1);
  sequencer.change(nullptr);
  EXPECT_EQ(main->currentFrame(), 1);
  sequencer.change(nullptr);
  EXPECT_EQ(sequencer.currentStep(), 1);
  EXPECT_EQ(main->currentFrame(), 2);
  EXPECT_EQ(log, (std::vector<std::string>{"play 0", "dispose 0", "play 1"}));
}

TEST_F(SequencerTest, SkipToTheOpenStepChangesNothingAndSkipJumpsDirectly) {
  sequencer.setCurrentStep(1);
  sequencer.change(nullptr);  // opens 2
  log.clear();
  sequencer.skip(2);
  EXPECT_TRUE(log.empty());
  sequencer.skip(4);
  EXPECT_EQ(log, (std::vector<std::string>{"dispose 2", "play 4"}));
  EXPECT_EQ(main->currentFrame(), 5);
}

TEST_F(SequencerTest, AnIndexWithoutAStepRaisesAfterMovingTheMainClip) {
  sequencer.setCurrentStep(4);
  sequencer.change(nullptr);  // opens 5
  try {
    sequencer.change(nullptr);  // 6 has no entry
    FAIL() << "expected an error";
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(std::string(e.what()), "还没有定义类对象:6");
  }
  EXPECT_EQ(main->currentFrame(), 7);
  // The old step is disposed before the lookup fails, so none stays open.
  EXPECT_EQ(sequencer.openStep(), nullptr);
  EXPECT_EQ(log.back(), "dispose 5");
}

}  // namespace
}  // namespace game
