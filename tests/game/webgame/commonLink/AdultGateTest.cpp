/*
 * Opens the adult check on a stage, taps its buttons by name and watches whether the guarded
 * request runs. ask() takes the request as a callback; the gate is then reached through current(),
 * which is null once the check has ended. The helpers read the numbers and the sum from the card,
 * so the tests compare what a player sees with what the gate holds. Frames run after an answer or
 * a dismissal let the panel leave the stage.
 */
#include "game/webgame/commonLink/AdultGate.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "game/support/GameWorld.h"
#include "platform/settings/Settings.h"
#include "runtime/core/Random.h"
#include "runtime/text/TextField.h"

namespace game {
namespace {

class AdultGateTest : public GameOnStage {
 protected:
  // The settings are shared by the whole process, so a copy is kept and put back in TearDown();
  // otherwise the switched-on check would carry over into other tests.
  void SetUp() override {
    GameOnStage::SetUp();
    saved = platform::Settings::instance();
    platform::Settings::instance().adultCheck = "on";
  }
  // The gate is dismissed and given a frame while the fixture's stage is still in use; the base
  // class is torn down last.
  void TearDown() override {
    AdultGate::dismiss();
    frames(1);
    platform::Settings::instance() = saved;
    GameOnStage::TearDown();
  }
  // Gives null when no check is open or the card lacks the name.
  runtime::NodePtr button(const std::string& name) const {
    auto* gate = AdultGate::current();
    if (!gate) return nullptr;
    auto card = gate->panel()->child<runtime::Sprite>("card");
    return card ? card->getChildByName(name) : nullptr;
  }
  // The number drawn on an answer button.
  int shownNumber(int index) const {
    auto answer = std::dynamic_pointer_cast<runtime::Sprite>(button("answer" + std::to_string(index)));
    auto number = answer ? answer->child<runtime::TextField>("number") : nullptr;
    return number ? std::stoi(number->text()) : -1;
  }
  // Takes the next index, wrapping round: a right choice of 2 gives 0. Needs an open check.
  int wrongChoice() const { return (AdultGate::current()->rightChoice() + 1) % 3; }
  // The sum a question "A + B = ?" asks for, or -1.
  static int sumOf(const std::string& question) {
    int a = 0, b = 0;
    char plus = 0;
    // Stream reads skip spaces, so "3 + 4 = ?" gives 3, '+' and 4, hence 7; the rest is left
    // unread.
    std::istringstream in(question);
    in >> a >> plus >> b;
    return in && plus == '+' ? a + b : -1;
  }

  platform::Settings saved;
  int passes = 0;
};

TEST_F(AdultGateTest, OnlyTwoRightNumbersInARowLetTheRequestThroughAndOnce) {
  struct Case {
    std::vector<std::string> picks;
    int passes;
    const char* traceLine;
  };
  const Case cases[] = {
      {{"right", "right"}, 1, "[adult] check passed"}, {{"wrong"}, 0, "[adult] check failed"},
      {{"right", "wrong"}, 0, "[adult] check failed"}, {{"close"}, 0, "[adult] check closed"},
      {{"right", "close"}, 0, "[adult] check closed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.picks.front() + " then " + c.picks.back());
    passes = 0;
    traces.clear();
    AdultGate::ask([this] { ++passes; });
    ASSERT_TRUE(AdultGate::current());
    for (const std::string& pick : c.picks) {
      EXPECT_EQ(passes, 0) << "nothing leaves while the check is open";
      ASSERT_TRUE(AdultGate::current()) << "the check ended early";
      // The right index is asked for at each pick, because a new sum may move it.
      tap(button(pick == "close"   ? "btnClose"
                 : pick == "right" ? "answer" + std::to_string(AdultGate::current()->rightChoice())
                                   : "answer" + std::to_string(wrongChoice())));
      frames(2);
      // After the second right number the gate is gone, so this block checks just the step between
      // the two sums.
      if (pick == "right" && AdultGate::current()) {
        EXPECT_TRUE(traced("[adult] right, one more sum"));
        auto card = AdultGate::current()->panel()->child<runtime::Sprite>("card");
        auto shown = card->child<runtime::TextField>("question");
        EXPECT_EQ(shown->text(), AdultGate::current()->question()) << "the card shows the new sum";
        EXPECT_EQ(shownNumber(AdultGate::current()->rightChoice()), sumOf(AdultGate::current()->question()));
      }
    }
    EXPECT_EQ(passes, c.passes);
    EXPECT_TRUE(traced(c.traceLine));
    EXPECT_FALSE(AdultGate::current());
    EXPECT_FALSE(stage->getChildByName(AdultGate::kName)) << "the panel leaves the stage";
  }
}

TEST_F(AdultGateTest, TheRightNumberIsTheWrittenSumAmongDistinctOthers) {
  for (std::uint64_t seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE(seed);
    runtime::Random::instance().seed(seed);
    // No callback is needed, since the sum is never answered.
    AdultGate::ask(nullptr);
    auto* gate = AdultGate::current();
    ASSERT_TRUE(gate);
    int a = 0, b = 0;
    char plus = 0;
    std::istringstream question(gate->question());
    question >> a >> plus >> b;
    ASSERT_TRUE(question && plus == '+') << gate->question();
    std::set<int> shown;
    for (int i = 0; i < 3; ++i) {
      shown.insert(shownNumber(i));
      EXPECT_GT(shownNumber(i), 0);
    }
    // A set drops duplicates, so three entries mean three different numbers.
    EXPECT_EQ(shown.size(), 3u);
    EXPECT_EQ(shownNumber(gate->rightChoice()), a + b);
    AdultGate::dismiss();
    frames(1);
  }
}

TEST_F(AdultGateTest, ANewRequestReplacesAnOpenOneWhichNeverPasses) {
  int first = 0;
  AdultGate::ask([&] { ++first; });
  AdultGate::ask([this] { ++passes; });
  frames(1);
  int panels = 0;
  // The comparison adds 1 for a match, which counts the panels carrying the gate's name.
  for (int i = 0; i < stage->numChildren(); ++i) panels += stage->getChildAt(i)->name() == AdultGate::kName;
  EXPECT_EQ(panels, 1);
  for (int sum = 0; sum < AdultGate::kSums; ++sum) {
    tap(button("answer" + std::to_string(AdultGate::current()->rightChoice())));
    frames(1);
  }
  EXPECT_EQ(first, 0);
  EXPECT_EQ(passes, 1);
}

TEST_F(AdultGateTest, TheCoverTakesEveryPressMeantForTheGameBelow) {
  auto below = box(0, 0, 200, 200);
  below->setName("below");
  root->addChild(below);
  int pressed = 0;
  runtime::Connections c;
  c += below->on(runtime::MouseEvent::MOUSE_DOWN, [&](runtime::Event&) { ++pressed; });
  AdultGate::ask([this] { ++passes; });
  tap(below);
  EXPECT_EQ(pressed, 0);
  EXPECT_TRUE(AdultGate::current()) << "a press beside the card does not end the check";
  EXPECT_EQ(passes, 0);
}

TEST_F(AdultGateTest, WithTheSettingOffEveryRequestPassesAtOnceAndNothingIsShown) {
  platform::Settings::instance().adultCheck = "off";
  AdultGate::ask([this] { ++passes; });
  // No frame has run since ask(), so the callback came from within the call itself.
  EXPECT_EQ(passes, 1);
  EXPECT_FALSE(AdultGate::current());
  EXPECT_FALSE(stage->getChildByName(AdultGate::kName));
}

}  // namespace
}  // namespace game
