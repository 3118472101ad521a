// The rating prompt of our own: when asking is due, what it keeps across runs, its
// dialog's answers and the store page it leads to; and the scripted prompt of headless
// runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "platform/device/Device.h"
#include "platform/files/Paths.h"
#include "platform/rating/impl/ScriptedRatingService.h"
#include "platform/rating/impl/UnsupportedRatingService.h"
#include "platform/store/LocalStore.h"
#include "platform/support/StageRun.h"
#include "platform/url/impl/TracingUrlOpener.h"
#include "runtime/text/TextField.h"

namespace {

using platform::RatingEvent;
using platform::RatingRecord;
using platform::RatingThresholds;
using platform::SimulatedRatingService;

// A "not now" holds for a full day: at 99.5 only half a day has passed by 100, at 99 exactly one,
// which is enough. A refusal or a rating of this version rules out asking whatever the counts.
TEST(RatingConditions, LaunchesEventsAndDaysAllHaveToBeReached) {
  const RatingThresholds t;  // 2 launches, 1 event, 0 days, 1 day after "not now"
  struct Case {
    const char* what;
    // In order: launches, events, day of the first launch, day of the last "not now" if there was
    // one, declined, rated.
    RatingRecord record;
    double today;
    bool met;
  };
  const Case cases[] = {
      {"first launch", {1, 0, 100, {}, false, false}, 100, false},
      {"two launches, no event", {2, 0, 100, {}, false, false}, 100, false},
      {"one launch, one event", {1, 1, 100, {}, false, false}, 100, false},
      {"two launches and an event, the same day", {2, 1, 100, {}, false, false}, 100, true},
      {"not now, half a day ago", {5, 9, 90, 99.5, false, false}, 100, false},
      {"not now, a day ago", {5, 9, 90, 99, false, false}, 100, true},
      {"don't ask again", {5, 9, 90, {}, true, false}, 100, false},
      {"rated this version", {5, 9, 90, {}, false, true}, 100, false},
  };
  for (const auto& c : cases) EXPECT_EQ(c.record.conditionsMet(t, c.today), c.met) << c.what;
  RatingThresholds waitDays = t;
  waitDays.numberDayBeforeRating = 3;
  // Counted from day 100, 2.9 days fall short of 3, and exactly 3 are enough.
  EXPECT_FALSE((RatingRecord{2, 1, 100, {}, false, false}.conditionsMet(waitDays, 102.9)));
  EXPECT_TRUE((RatingRecord{2, 1, 100, {}, false, false}.conditionsMet(waitDays, 103)));
}

class RatingPromptService : public platformtest::StageRun {
 protected:
  void SetUp() override {
    StageRun::SetUp();
    platform::setDataDir(folder.path());
    // Stores left open by an earlier test would go on with their old contents; closed, they are
    // opened anew in this test's folder.
    platform::LocalStore::closeAllForTest();
    // The id ends up in the store address, and the version decides whether a kept record still
    // counts.
    platform::Device::overrides().descriptor =
        "<application><id>com.studio.carwash</id><version>1.2.0</version></application>";
  }
  void TearDown() override {
    // The overrides are shared by the whole program, so they are cleared for the tests that
    // follow.
    platform::Device::overrides() = {};
    platform::LocalStore::closeAllForTest();
    StageRun::TearDown();
  }
  // A prompt made as the game makes it, with its days given.
  std::unique_ptr<SimulatedRatingService> made(double today = 100) {
    // The prompt asks for the day through this function whenever it needs it, so it follows later
    // changes of day.
    auto prompt = std::make_unique<SimulatedRatingService>([this] { return day; });
    // Set before create, because a fresh record takes its first launch day from here.
    day = today;
    EXPECT_TRUE(prompt->create("", texts, {}));
    // Keeps the prompt from coming up by itself, so dialogs appear only where a test asks for one.
    prompt->setAutoPrompt(false);
    for (const char* type : {RatingEvent::RATE, RatingEvent::LATER, RatingEvent::NEVER, RatingEvent::DIALOG_SHOWN,
                             RatingEvent::NETWORK_UNAVAILABLE})
      note(*prompt, type);
    return prompt;
  }
  // A new run of the app: the stores read from disk again.
  void newRun() { platform::LocalStore::closeAllForTest(); }
  // Finds the button by name inside the dialog's panel and clicks it, then runs a frame. A failed
  // ASSERT leaves only this function, and the calling test goes on.
  void press(const char* button) {
    auto dialog = std::dynamic_pointer_cast<runtime::DisplayObjectContainer>(
        stage->getChildByName(SimulatedRatingService::kDialogName));
    ASSERT_TRUE(dialog);
    auto panel = std::dynamic_pointer_cast<runtime::DisplayObjectContainer>(dialog->getChildByName("panel"));
    auto node = panel->getChildByName(button);
    ASSERT_TRUE(node);
    runtime::MouseEvent click(runtime::MouseEvent::CLICK, true, 0, 0);
    node->dispatchEvent(click);
    frames(1);
  }

  platformtest::TempFolder folder;
  platform::RatingTexts texts{"RATE US", "Rate and/or Comment this game if you like it!", "Rate Now", "Not Now",
                              "Don't ask again"};
  double day = 100;
};

TEST_F(RatingPromptService, CountsAndDatesLastAcrossRunsAndANewVersionStartsOver) {
  {
    auto prompt = made(100);
    prompt->userDidLaunch();
    prompt->incrementEventCount();
    // The event is there, but one launch is short of the two required.
    EXPECT_FALSE(prompt->areRatingConditionsMet()) << "one launch";
  }
  newRun();
  {
    auto prompt = made(104);
    prompt->userDidLaunch();
    EXPECT_EQ(prompt->record().launches, 2);
    EXPECT_EQ(prompt->record().events, 1);
    // The second run is on day 104, yet the first launch keeps its day: only a new record sets it.
    EXPECT_EQ(prompt->record().firstLaunchDay, 100);
    EXPECT_TRUE(prompt->areRatingConditionsMet());
  }
  newRun();
  platform::Device::overrides().descriptor =
      "<application><id>com.studio.carwash</id><version>1.3.0</version></application>";
  auto prompt = made(110);
  // Neither the two launches nor the event carry over to 1.3.0, and the days count from 110.
  EXPECT_EQ(prompt->record().launches, 0);
  EXPECT_EQ(prompt->record().firstLaunchDay, 110);
}

TEST_F(RatingPromptService, ADamagedRecordCountsAsAFreshOne) {
  auto store = platform::LocalStore::open(SimulatedRatingService::kStoreName);
  // Has to equal the version in the descriptor; with another one the record would start over for
  // that reason and the damaged values would not be tried.
  store->set("version", "1.2.0");
  // One kind of damage each: text for a number, a negative count, a day far out of range, and a
  // list for a day.
  store->set("launches", "lots");
  store->set("events", -4);
  store->set("firstLaunch", 1e300);
  store->set("postponed", nlohmann::json::array());
  // Closes the store, so the prompt reads the damaged values from disk.
  newRun();
  auto prompt = made(100);
  EXPECT_EQ(prompt->record().launches, 0);
  EXPECT_EQ(prompt->record().events, 0);
  EXPECT_EQ(prompt->record().firstLaunchDay, 100);
  EXPECT_FALSE(prompt->record().postponedDay);
}

TEST_F(RatingPromptService, TheDialogShowsTheFiveTextsAndEachAnswerIsKept) {
  auto prompt = made();
  prompt->showRatingDialog(texts);
  frames(1);
  ASSERT_TRUE(prompt->dialogUp());
  EXPECT_EQ(happened, (std::vector<std::string>{RatingEvent::DIALOG_SHOWN}));
  auto dialog = std::dynamic_pointer_cast<runtime::DisplayObjectContainer>(
      stage->getChildByName(SimulatedRatingService::kDialogName));
  ASSERT_TRUE(dialog);
  auto panel = std::dynamic_pointer_cast<runtime::DisplayObjectContainer>(dialog->getChildByName("panel"));
  ASSERT_TRUE(panel);
  // For fields that lie directly in the panel. The text returned for a missing one differs from an
  // empty field, so a failure shows which it was.
  auto fieldText = [&](const char* name) {
    auto field = std::dynamic_pointer_cast<runtime::TextField>(panel->getChildByName(name));
    return field ? field->text() : std::string("(no field)");
  };
  // A button is a container, and its label is its first child.
  auto text = [&](const char* name) {
    auto node = std::dynamic_pointer_cast<runtime::DisplayObjectContainer>(panel->getChildByName(name));
    auto field = node ? std::dynamic_pointer_cast<runtime::TextField>(node->getChildAt(0)) : nullptr;
    return field ? field->text() : std::string();
  };
  EXPECT_EQ(fieldText("title"), "RATE US");
  EXPECT_EQ(fieldText("message"), texts.message);
  EXPECT_EQ(text("btnRate"), "Rate Now");
  EXPECT_EQ(text("btnLater"), "Not Now");
  EXPECT_EQ(text("btnNever"), "Don't ask again");

  press("btnLater");
  EXPECT_FALSE(prompt->dialogUp());
  EXPECT_EQ(prompt->record().postponedDay, 100);
  // Shown although "not now" was pressed the same day: a direct call does not ask whether the
  // conditions are met.
  prompt->showRatingDialog(texts);
  // No frame has run since the call, so the dialog must already be on the stage.
  press("btnNever");
  EXPECT_TRUE(prompt->record().declined);
  EXPECT_EQ(happened, (std::vector<std::string>{RatingEvent::DIALOG_SHOWN, RatingEvent::LATER,
                                                RatingEvent::DIALOG_SHOWN, RatingEvent::NEVER}));
}

TEST_F(RatingPromptService, RateCountsOnlyOnceTheHostsCheckIsPassedAndTheStorePageHasOpened) {
  auto prompt = made();
  // What must hold after each incomplete attempt: neither rated, declined nor postponed, and no
  // RATE event so far.
  auto notRated = [&](const char* why) {
    EXPECT_FALSE(prompt->didRateCurrentVersion()) << why;
    EXPECT_FALSE(prompt->record().declined) << why;
    EXPECT_FALSE(prompt->record().postponedDay) << why << ": the prompt may come again";
    EXPECT_EQ(std::count(happened.begin(), happened.end(), RatingEvent::RATE), 0) << why;
  };
  {
    // Made with an empty set, this opener opens no address; it stands in for a device without a
    // store.
    platform::Use<platform::UrlOpener> nothing(std::make_unique<platform::TracingUrlOpener>(std::set<std::string>{}));
    prompt->showRatingDialog(texts);
    press("btnRate");
    EXPECT_EQ(nothing->lastOpened(), "") << "no check set: nothing leaves";
    notRated("no check");
    // A check that passes at once, so what stops the rating now is the opener alone.
    prompt->setLeaveCheck([](std::function<void()> proceed) { proceed(); });
    prompt->showRatingDialog(texts);
    press("btnRate");
    frames(2);
    notRated("a store page that cannot open");
  }
  platform::Use<platform::UrlOpener> opener(std::make_unique<platform::TracingUrlOpener>());
  std::function<void()> waiting;
  // Keeps the continuation without calling it, like a check the user has not finished.
  prompt->setLeaveCheck([&](std::function<void()> proceed) { waiting = std::move(proceed); });
  prompt->showRatingDialog(texts);
  press("btnRate");
  ASSERT_TRUE(waiting);
  EXPECT_EQ(opener->lastOpened(), "") << "the check is still open";
  notRated("the check open, or failed, or closed");
  // Passing the check is what sends the player to the store, and the rating counts only after the
  // page has opened.
  waiting();
  frames(2);  // the opener's end, then the answer
  EXPECT_EQ(opener->lastOpened(), "market://details?id=com.studio.carwash");
  EXPECT_TRUE(prompt->didRateCurrentVersion());
  EXPECT_EQ(happened.back(), RatingEvent::RATE);

  prompt->useInlineStoreView(true);
  prompt->setLeaveCheck([](std::function<void()> proceed) { proceed(); });
  // Goes to the page directly, without the dialog.
  prompt->goToRatingPage();
  ASSERT_TRUE(prompt->storePage()) << "inline: the store page stands inside the app";
  EXPECT_EQ(happened.back(), runtime::Event::DEACTIVATE);
}

TEST_F(RatingPromptService, TheRatingPageIsTheStoreOfTheBuild) {
  auto prompt = made();
  EXPECT_EQ(prompt->ratingPageAddress(), "market://details?id=com.studio.carwash");
  // The same package id goes into another store's address, and the change takes effect on a prompt
  // already made.
  prompt->useAmazonStore();
  EXPECT_EQ(prompt->ratingPageAddress(), "https://www.amazon.com/gp/mas/dl/android?p=com.studio.carwash&showAll=1");
  SimulatedRatingService ios;
  // Here the id handed to create goes into the address, not the one from the descriptor.
  ios.create("123456789", texts, {});
  EXPECT_EQ(ios.ratingPageAddress(), "itms-apps://itunes.apple.com/app/id123456789?action=write-review");
}

TEST_F(RatingPromptService, TheScriptedPromptShowsNoDialogUntilTheScriptPutsItOnline) {
  platform::ScriptedRatingService prompt;
  note(prompt, RatingEvent::NETWORK_UNAVAILABLE);
  note(prompt, RatingEvent::DIALOG_SHOWN);
  prompt.create("", texts, {});
  // The scripted prompt starts offline, so the request ends in NETWORK_UNAVAILABLE and no dialog.
  prompt.showRatingDialog(texts);
  frames(1);
  EXPECT_FALSE(prompt.dialogUp());
  prompt.setOnline(true);
  prompt.showRatingDialog(texts);
  frames(1);
  EXPECT_TRUE(prompt.dialogUp());
  // One event for each of the two requests, in order.
  EXPECT_EQ(happened, (std::vector<std::string>{RatingEvent::NETWORK_UNAVAILABLE, RatingEvent::DIALOG_SHOWN}));
}

TEST(UnsupportedRating, RefusesToBeMade) {
  platform::UnsupportedRatingService prompt;
  EXPECT_FALSE(prompt.isSupported());
  // Creation reports failure through its return value, and asking about the conditions afterwards
  // is still allowed and gives false.
  EXPECT_FALSE(prompt.create("", {}, {}));
  EXPECT_FALSE(prompt.areRatingConditionsMet());
}

}  // namespace
