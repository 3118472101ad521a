/*
 * Runs the grown-ups' check as a user meets it: a request opens a card with a sum, keys are tapped
 * on it, and the request's callback runs only on a pass. The tests tap real nodes on the stage and
 * run frames, so waits are measured on the virtual clock. The open check is reached through
 * AdultGate::current(), which is null when none is open. Its waiting time belongs to the run and
 * not to one card, so tests that need a clean start call resetRun.
 */
#include "game/webgame/commonLink/AdultGate.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "game/support/AdultCheckAnswer.h"
#include "game/support/GameWorld.h"
#include "platform/settings/Settings.h"
#include "runtime/core/Random.h"
#include "runtime/render/Renderer.h"
#include "runtime/text/TextField.h"

namespace game {
namespace {

class AdultGateTest : public GameOnStage {
 protected:
  void SetUp() override {
    GameOnStage::SetUp();
    // Saved after the base SetUp, then changed, because these tests need the check to be on.
    saved = platform::Settings::instance();
    platform::Settings::instance().adultCheck = "on";
  }
  void TearDown() override {
    // The check is dismissed and a frame is run while the stage still exists; the base TearDown
    // then takes the stage down.
    AdultGate::dismiss();
    frames(1);
    platform::Settings::instance() = saved;
    GameOnStage::TearDown();
  }
  // Presses keys of the open check: digits, 'k' for the tick, 'x' for the close button,
  // 'a' for the answer's digits, 'w' for a digit that is not the next one of the answer.
  void press(const std::string& keys) {
    // The check is looked up again for each key, since the key before may have ended it.
    for (char c : keys) {
      auto* gate = AdultGate::current();
      ASSERT_TRUE(gate) << "the check ended before " << c;
      if (c == 'a') {
        press(gate->answer());
        continue;
      }
      // The index is the place of the next digit, and adding 1 modulo 10 always gives another
      // digit: 5 becomes 6 and 9 becomes 0. After "a" two digits are entered, and 2 % 2 = 0 keeps
      // the index inside the two-digit answer.
      if (c == 'w') c = static_cast<char>('0' + (gate->answer()[gate->entered().size() % 2] - '0' + 1) % 10);
      tap(c == 'x' ? gate->panel()->child<runtime::Sprite>("card")->getChildByName("btnClose") : gate->key(c));
      frames(1);
    }
  }
  // The sum the card shows, or "" while it asks to wait instead.
  std::string shownQuestion() const {
    auto card = AdultGate::current()->panel()->child<runtime::Sprite>("card");
    auto question = card->child<runtime::TextField>("question");
    // The sum and the request to wait must not show together, nor both be hidden.
    const bool waits = card->getChildByName("wait")->visible();
    EXPECT_NE(question->visible(), waits);
    return waits ? "" : question->text();
  }
  // Seconds of frames until the open check's keys answer again.
  double secondsWaited() {
    int n = 0;
    // The limit of 4800 frames, 200 seconds, is well above the longest wait of 60, so a check that
    // fails to wake ends the loop instead of hanging the test.
    while (AdultGate::current() && AdultGate::current()->waiting() && n < 24 * 200) {
      frames(1);
      ++n;
    }
    return n / 24.0;
  }

  platform::Settings saved;
  int passes = 0;
};

// A wrong digit fails at once, without the tick, and so does a third digit after a right answer
// ("a0"). The right digits alone do not pass: "ax" closes the check with no pass.
TEST_F(AdultGateTest, OnlyTheAnswerAndTheTickLetTheRequestThroughAndOnce) {
  struct Case {
    const char* keys;
    int passes;
    const char* traceLine;
    bool stillOpen;  // a wrong try keeps the card, which waits and then asks anew
  };
  const Case cases[] = {
      {"ak", 1, "[adult] check passed", false}, {"w", 0, "[adult] check failed", true},
      {"k", 0, "[adult] check failed", true},   {"aw", 0, "[adult] check failed", true},
      {"a0", 0, "[adult] check failed", true},  {"x", 0, "[adult] check closed", false},
      {"ax", 0, "[adult] check closed", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    // Forgets the wait earned by the case before; otherwise the next card would open asking to
    // wait and show no sum.
    AdultGate::resetRun();
    passes = 0;
    traces.clear();
    AdultGate::ask([this] { ++passes; });
    ASSERT_TRUE(AdultGate::current());
    const std::string question = AdultGate::current()->question();
    EXPECT_EQ(shownQuestion(), question);
    press(c.keys);
    EXPECT_EQ(passes, c.passes);
    EXPECT_TRUE(traced(c.traceLine));
    EXPECT_EQ(AdultGate::current() != nullptr, c.stillOpen);
    if (c.stillOpen) {
      EXPECT_TRUE(AdultGate::current()->waiting());
      EXPECT_EQ(shownQuestion(), "") << "the card asks to wait";
    } else {
      EXPECT_FALSE(stage->getChildByName(AdultGate::kName)) << "the panel leaves the stage";
    }
  }
}

TEST_F(AdultGateTest, EachWrongTryWaitsTwiceAsLongUpToAMinuteUntilAPassOrAQuietSpell) {
  AdultGate::ask([this] { ++passes; });
  // The wait doubles from 3 seconds to 48; the next would be 96 and is held at 60.
  const double expected[] = {3, 6, 12, 24, 48, 60, 60};
  for (double seconds : expected) {
    SCOPED_TRACE(seconds);
    press("w");
    // This is the right first digit, so an empty entry shows that the keys are asleep and not that
    // the digit was wrong.
    tap(AdultGate::current()->key(AdultGate::current()->answer()[0]));  // keys sleep while it waits
    frames(1);
    EXPECT_EQ(AdultGate::current()->entered(), "");
    EXPECT_NEAR(secondsWaited(), seconds, 0.2) << "less the two frames of the tap";
    EXPECT_TRUE(traced("[adult] new sum"));
    EXPECT_EQ(shownQuestion(), AdultGate::current()->question());
  }
  // A check opened while one waits waits out the rest.
  press("w");
  // 240 frames are 10 of the 60 seconds, so the new card still has 50 to wait.
  frames(24 * 10);
  AdultGate::ask([this] { ++passes; });
  EXPECT_TRUE(AdultGate::current()->waiting());
  EXPECT_NEAR(secondsWaited(), 50, 0.1);
  // A pass starts the waits over; so does a quiet spell of two minutes.
  press("ak");
  EXPECT_EQ(passes, 1);
  AdultGate::ask(nullptr);
  press("w");
  EXPECT_NEAR(secondsWaited(), 3, 0.1);
  press("w");
  EXPECT_NEAR(secondsWaited(), 6, 0.1);
  // Without the quiet spell the next wait would be 12 seconds, after 3 and 6.
  frames(24 * static_cast<int>(AdultGate::kCalmSeconds));
  press("w");
  EXPECT_NEAR(secondsWaited(), 3, 0.1);
}

// What a key looks like, drawn alone.
std::vector<unsigned char> pixelsOf(const runtime::NodePtr& key) {
  cairo_surface_t* image = runtime::renderToImage(*key, 1.0);
  cairo_surface_flush(image);
  const unsigned char* data = cairo_image_surface_get_data(image);
  std::vector<unsigned char> out(data,
                                 data + cairo_image_surface_get_stride(image) * cairo_image_surface_get_height(image));
  cairo_surface_destroy(image);
  return out;
}

// Each seed gives a check of its own, whose sum is read from the question and worked out again
// here. Together the 300 seeds must produce every possible first digit, 1 to 9, and every second
// digit, 0 to 9.
TEST_F(AdultGateTest, OverManyChecksTheAnswerStandsOnEveryKeyAndNoKeyLooksDifferentForIt) {
  std::set<char> firsts, seconds;
  std::vector<std::vector<unsigned char>> looks;
  std::vector<runtime::Rect> places;
  for (std::uint64_t seed = 1; seed <= 300; ++seed) {
    SCOPED_TRACE(seed);
    runtime::Random::instance().seed(seed);
    AdultGate::ask(nullptr);
    auto* gate = AdultGate::current();
    ASSERT_TRUE(gate);
    int a = 0, b = 0;
    char plus = 0;
    std::istringstream question(gate->question());
    question >> a >> plus >> b;
    ASSERT_TRUE(question && plus == '+') << gate->question();
    ASSERT_EQ(gate->answer(), std::to_string(a + b));
    ASSERT_EQ(gate->answer().size(), 2u);
    firsts.insert(gate->answer()[0]);
    seconds.insert(gate->answer()[1]);
    // 0 to 9 are the digit keys and 10 is the tick. The first seed fills looks and places in this
    // order, so k also serves as their index.
    for (int k = 0; k <= 10; ++k) {
      auto key = gate->key(k < 10 ? static_cast<char>('0' + k) : 'k');
      ASSERT_TRUE(key);
      const runtime::Rect at = key->getBounds(stage.get());
      // The first check is the pattern for the rest. Pixels are compared up to seed 5, position
      // and width for every later seed.
      if (seed == 1) {
        looks.push_back(pixelsOf(key));
        places.push_back(at);
      } else if (seed <= 5) {
        EXPECT_EQ(pixelsOf(key), looks[k]) << "key " << k;
      }
      EXPECT_EQ(at.x, places[k].x);
      EXPECT_EQ(at.y, places[k].y);
      EXPECT_EQ(at.width, places[k].width);
    }
    AdultGate::dismiss();
    frames(1);
  }
  EXPECT_EQ(firsts, (std::set<char>{'1', '2', '3', '4', '5', '6', '7', '8', '9'}));
  EXPECT_EQ(seconds, (std::set<char>{'0', '1', '2', '3', '4', '5', '6', '7', '8', '9'}));
}

TEST_F(AdultGateTest, ANewRequestReplacesAnOpenOneWhichNeverPasses) {
  int first = 0;
  AdultGate::ask([&] { ++first; });
  AdultGate::ask([this] { ++passes; });
  frames(1);
  int panels = 0;
  // Adds 1 for each child of the stage with the panel's name; the frame before lets the replaced
  // panel go.
  for (int i = 0; i < stage->numChildren(); ++i) panels += stage->getChildAt(i)->name() == AdultGate::kName;
  EXPECT_EQ(panels, 1);
  answerAdultCheck(*stage, true, [this] { frames(1); });
  // The replaced request is dropped: answering the new card does not run its callback.
  EXPECT_EQ(first, 0);
  EXPECT_EQ(passes, 1);
}

TEST_F(AdultGateTest, TheCoverTakesEveryPressMeantForTheGameBelow) {
  auto below = box(0, 0, 200, 200);
  // The tap goes to the middle of the box, (100, 100), which lies on the cover and beside the
  // card.
  below->setName("below");
  root->addChild(below);
  int pressed = 0;
  // Holds the connection until the test ends, so a count of 0 is due to the cover and not to a
  // handler already gone.
  runtime::Connections c;
  c += below->on(runtime::MouseEvent::MOUSE_DOWN, [&](runtime::Event&) { ++pressed; });
  AdultGate::ask([this] { ++passes; });
  tap(below);
  EXPECT_EQ(pressed, 0);
  EXPECT_TRUE(AdultGate::current()) << "a press beside the card does not end the check";
  EXPECT_EQ(passes, 0);
}

TEST_F(AdultGateTest, ACheckLaidOverAViewEndsUnpassedWhenTheViewGoes) {
  auto view = std::make_shared<runtime::Sprite>();
  stage->addChild(view);
  // The second argument is the view that becomes the panel's parent, where other requests put the
  // panel on the stage itself. Taking the view away ends the check within a frame.
  AdultGate::ask([this] { ++passes; }, view.get());
  ASSERT_TRUE(AdultGate::current());
  EXPECT_EQ(AdultGate::current()->panel()->parent(), view.get());
  view->removeFromParent();
  frames(1);
  EXPECT_FALSE(AdultGate::current());
  EXPECT_EQ(passes, 0);
}

TEST_F(AdultGateTest, WithTheSettingOffEveryRequestPassesAtOnceAndNothingIsShown) {
  platform::Settings::instance().adultCheck = "off";
  AdultGate::ask([this] { ++passes; });
  // The callback has already run when ask returns; no frame is needed.
  EXPECT_EQ(passes, 1);
  EXPECT_FALSE(AdultGate::current());
  EXPECT_FALSE(stage->getChildByName(AdultGate::kName));
}

}  // namespace
}  // namespace game
