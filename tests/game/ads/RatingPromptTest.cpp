// The rating prompt on the scripted prompt service: what it hands the service, the
// title frame's check before its count, launches on each return; and the store decision.
#include "game/ads/RatingPrompt.h"

#include <gtest/gtest.h>

#include "game/ads/Market.h"
#include "game/support/AdultCheckAnswer.h"
#include "game/support/GameWorld.h"
#include "game/webgame/commonLink/AdultGate.h"
#include "platform/device/Device.h"
#include "platform/settings/Settings.h"
#include "platform/store/LocalStore.h"
#include "runtime/input/Application.h"

namespace game {
namespace {

class RatingPromptTest : public GameWorld {
 protected:
  // The cases below change the manufacturer and the descriptor, which are static and would reach
  // later tests.
  void TearDown() override {
    platform::Device::overrides() = {};
    GameWorld::TearDown();
  }
};

TEST_F(RatingPromptTest, ItAsksOnlyWhenDueAndCountsEachTitleArrivalAfterTheCheck) {
  rating().setOnline(true);
  auto prompt = RatingPrompt::create();
  ASSERT_TRUE(prompt->supported());
  EXPECT_EQ(rating().record().launches, 1) << "made: one launch";
  // The check comes first and sees one launch and no event, so nothing is shown. Only then does
  // the count go to 1.
  prompt->titleArrival();
  EXPECT_FALSE(rating().dialogUp()) << "one launch, no event yet";
  EXPECT_EQ(rating().record().events, 1);
  runtime::Application::instance().deactivate();
  runtime::Application::instance().activate();
  EXPECT_EQ(rating().record().launches, 2) << "each return to the foreground is a launch";
  // The check now sees two launches and the one event from the first arrival, which is enough. The
  // event of this arrival is added afterwards and makes 2.
  prompt->titleArrival();
  EXPECT_TRUE(rating().dialogUp()) << "two launches and an event: due";
  EXPECT_EQ(rating().record().events, 2);
  // The order of the lines proves the sequence: the dialog's line stands before the second
  // increment, not after it.
  EXPECT_EQ(tracedWith({"[rating]"}),
            (std::vector<std::string>{"[rating] incremented event count.", "[rating] Showing dialog...",
                                      "[rating] incremented event count."}));
  frames(1);
  EXPECT_TRUE(traced("[rating] Prompt is showing"));
}

TEST_F(RatingPromptTest, APlayerWhoRatedThisVersionIsNeverAskedAgainButTheCountGrows) {
  auto store = platform::LocalStore::open("ratingPrompt");
  // The record is written before create() so that the prompt starts from it. It carries the
  // running app's version, because a rating counts only for the version it was given to.
  store->set("version", platform::Device::appVersion());
  // Seven launches and seven events are well past what makes a prompt due, so the rating alone
  // keeps the dialog away.
  store->set("launches", 7);
  store->set("events", 7);
  store->set("rated", true);
  rating().setOnline(true);
  auto prompt = RatingPrompt::create();
  EXPECT_TRUE(prompt->didRateCurrentVersion());
  for (int i = 0; i < 3; ++i) prompt->titleArrival();
  EXPECT_FALSE(rating().dialogUp());
  // 7 + 3 = 10: arrivals are counted even when no dialog can come.
  EXPECT_EQ(rating().record().events, 10);
}

TEST_F(RatingPromptTest, WithoutANetworkTheDialogIsNotShownAndThatIsLogged) {
  auto prompt = RatingPrompt::create();
  runtime::Application::instance().activate();
  prompt->incrementEventCounter();
  prompt->showRatingDialog();
  // The service's answer is traced by the next frame, not inside the call.
  frames(1);
  EXPECT_FALSE(rating().dialogUp());
  EXPECT_TRUE(traced("[rating] Prompt could not be shown (internet connection?)"));
}

TEST_F(RatingPromptTest, RateLeavesForTheStoreOnlyPastTheGrownUpsCheck) {
  rating().setOnline(true);
  auto prompt = RatingPrompt::create();
  prompt->enableInlineStoreView();
  prompt->goToRatingPage();
  ASSERT_TRUE(AdultGate::current()) << "the check stands before the store";
  EXPECT_FALSE(rating().storePage());
  // Dismissing closes the check without an answer, which must count as a refusal.
  AdultGate::dismiss();
  EXPECT_FALSE(rating().storePage()) << "a closed check opens nothing";

  // The settings are shared by the whole process, so the old value is put back right after the one
  // call that needs the check off.
  const auto saved = platform::Settings::instance().adultCheck;
  platform::Settings::instance().adultCheck = "off";
  prompt->goToRatingPage();
  platform::Settings::instance().adultCheck = saved;
  EXPECT_TRUE(rating().storePage()) << "with the check off (a grown-up's own setting) it opens";
}

TEST_F(RatingPromptTest, RateNowWithTheCheckFailedOrClosedIsNoRatingAndThePromptComesAgain) {
  auto store = platform::LocalStore::open("ratingPrompt");
  store->set("version", platform::Device::appVersion());
  store->set("launches", 3);
  store->set("events", 3);
  rating().setOnline(true);
  auto prompt = RatingPrompt::create();
  prompt->enableInlineStoreView();
  // The button lies inside the dialog's panel, hence the two lookups. A failed ASSERT in here
  // leaves only the lambda and not the test, so the caller's next assertion still runs.
  auto pressRate = [this] {
    auto dialog = std::dynamic_pointer_cast<runtime::DisplayObjectContainer>(stage->getChildByName("ratingDialog"));
    ASSERT_TRUE(dialog);
    tap(std::dynamic_pointer_cast<runtime::DisplayObjectContainer>(dialog->getChildByName("panel"))
            ->getChildByName("btnRate"));
    frames(1);
  };
  // Both ways of refusing run against the same prompt and record. The dialog coming up in the
  // second pass shows that the first refusal was not stored as a rating.
  for (bool fail : {true, false}) {
    SCOPED_TRACE(fail ? "failed" : "closed");
    prompt->titleArrival();
    ASSERT_TRUE(rating().dialogUp()) << "the prompt comes (again)";
    pressRate();
    ASSERT_TRUE(AdultGate::current());
    if (fail) answerAdultCheck(*stage, false, [this] { frames(1); });
    // In the failed case the check is dismissed after its wrong answer, in the closed case without
    // any answer. Both must end with no store page and no rating.
    AdultGate::dismiss();
    frames(2);
    EXPECT_FALSE(rating().storePage());
    EXPECT_FALSE(prompt->didRateCurrentVersion());
    EXPECT_FALSE(traced("[rating] User did rate!"));
  }
  prompt->titleArrival();
  pressRate();
  answerAdultCheck(*stage, true, [this] { frames(1); });
  frames(2);
  EXPECT_TRUE(rating().storePage());
  EXPECT_TRUE(prompt->didRateCurrentVersion()) << "a passed check and an opened page count";
  EXPECT_TRUE(traced("[rating] User did rate!"));
}

TEST_F(RatingPromptTest, TheStoreIsDecidedFromThePlatformAndTheContentFileOnce) {
  struct Case {
    const char* manufacturer;
    const char* content;
    const char* store;
  };
  // The rows show the rules: the content name is matched without regard to case, amazon wins where
  // samsung is also named, and on iOS the content name does not matter.
  const Case cases[] = {
      {"Android Linux", "carwash", "playstore"},       {"Android Linux", "CarWash-Amazon", "amazon"},
      {"Android Linux", "carwash_SAMSUNG", "samsung"}, {"Android Linux", "samsung-amazon", "amazon"},
      {"iOS iPhone", "carwash-amazon", "appstore"},
  };
  for (const auto& c : cases) {
    // The decision is kept after the first question, so it has to be forgotten before each row.
    Market::resetForTest();
    platform::Device::overrides().manufacturer = c.manufacturer;
    platform::Device::overrides().descriptor =
        std::string("<package><id>com.studio.carwash</id><content>") + c.content + "</content></package>";
    traces.clear();
    EXPECT_EQ(Market::getInstance().getCurrentMarket(), c.store) << c.content;
    EXPECT_EQ(tracedWith({"there market"}), (std::vector<std::string>{std::string("there market") + c.store}));
    // Asked anew, an iPad would give "appstore". The Android rows keeping their store proves that
    // the first decision stands.
    platform::Device::overrides().manufacturer = "iOS iPad";
    EXPECT_EQ(Market::getInstance().getCurrentMarket(), c.store) << "decided once";
  }
  Market::resetForTest();
  platform::Device::overrides().manufacturer = "Android Linux";
  platform::Device::overrides().descriptor =
      "<package><id>com.studio.carwash</id><content>cw.amazon</content></package>";
  // The prompt is created after the reset and the overrides, since the page address it gives the
  // service depends on the store decided and on the id in the descriptor.
  auto prompt = RatingPrompt::create();
  EXPECT_EQ(rating().ratingPageAddress(), "https://www.amazon.com/gp/mas/dl/android?p=com.studio.carwash&showAll=1");
}

}  // namespace
}  // namespace game
