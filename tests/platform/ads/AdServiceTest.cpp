// The ad service: what every implementation of our own keeps (answers later, an ad
// that takes the device until its close button, a click that leaves for the store),
// then what the scripted one and the unsupported one add.
#include <gtest/gtest.h>

#include <memory>

#include "platform/ads/impl/ScriptedAdService.h"
#include "platform/ads/impl/UnsupportedAdService.h"
#include "platform/device/Device.h"
#include "platform/overlay/HouseAds.h"
#include "platform/support/StageRun.h"

namespace {

using platform::AdOutcome;
using platform::AdService;
using platform::AdServiceEvent;

// The service events that SetUp records; a type left out here would be absent from the order the
// tests compare.
const char* const kEvents[] = {AdServiceEvent::FAILED_TO_RECEIVE_AD, AdServiceEvent::RECEIVED_AD,
                               AdServiceEvent::SCREEN_PRESENTED, AdServiceEvent::SCREEN_DISMISSED,
                               AdServiceEvent::LEAVE_APPLICATION};

// Runs the same tests against the simulated and the scripted service, each already initialised.
// Service events and the app's DEACTIVATE and ACTIVATE land in one list, so the tests can check
// their order against each other.
template <class Impl>
class AdServiceContract : public platformtest::StageRun {
 protected:
  void SetUp() override {
    StageRun::SetUp();
    for (const char* type : kEvents) note(service, type);
    runtime::lifelong(service.on(AdServiceEvent::FAILED_TO_RECEIVE_AD,
                                 [this](runtime::Event& e) { reason = static_cast<AdServiceEvent&>(e).reason; }));
    ASSERT_TRUE(service.init("banner-unit", ""));
  }
  // The next request fills, whatever the implementation does unless told.
  void willFill() {
    // The simulated service fills by itself, so the call is compiled for the scripted one alone.
    if constexpr (std::is_same_v<Impl, platform::ScriptedAdService>) service.plan(AdOutcome::fill());
  }
  // Leaves an interstitial ready and the list empty, so that tests on showing do not see
  // RECEIVED_AD. The answer has arrived after 1.1 s.
  void loadOne() {
    willFill();
    ASSERT_TRUE(service.loadInterstitial("interstitial-unit", false, ""));
    seconds(1.1);
    ASSERT_TRUE(service.isInterstitialReady());
    happened.clear();
  }

  Impl service;
  std::string reason;
};

using Implementations = ::testing::Types<platform::SimulatedAdService, platform::ScriptedAdService>;
TYPED_TEST_SUITE(AdServiceContract, Implementations);

TYPED_TEST(AdServiceContract, AnInterstitialComesLaterNeverInsideTheCall) {
  this->willFill();
  ASSERT_TRUE(this->service.loadInterstitial("interstitial-unit", false, ""));
  // Runs the work already queued without letting the answer's time pass, so an ad delivered too
  // early would be caught here.
  runtime::EventLoop::instance().drain();
  EXPECT_TRUE(this->happened.empty());
  EXPECT_FALSE(this->service.isInterstitialReady());
  this->seconds(1.1);
  EXPECT_EQ(this->happened, (std::vector<std::string>{AdServiceEvent::RECEIVED_AD}));
  EXPECT_TRUE(this->service.isInterstitialReady());
}

TYPED_TEST(AdServiceContract, AShownAdTakesTheDeviceUntilItsCloseButtonComesUpAndIsPressed) {
  this->loadOne();
  ASSERT_TRUE(this->service.showPendingInterstitial());
  EXPECT_FALSE(this->service.screen()) << "the ad comes up on the next frame, not inside the call";
  this->frames(1);
  auto* screen = this->service.screen();
  ASSERT_TRUE(screen);
  EXPECT_FALSE(this->service.isInterstitialReady()) << "a shown ad is used up";
  EXPECT_EQ(this->happened, (std::vector<std::string>{AdServiceEvent::SCREEN_PRESENTED, runtime::Event::DEACTIVATE}));
  // The last child of the stage is drawn over the others, so the ad covers the game.
  EXPECT_EQ(this->stage->getChildAt(this->stage->numChildren() - 1), screen->node());

  EXPECT_FALSE(screen->pressClose()) << "the close button is not up at once";
  // The button is still out of reach on the first frame and can be pressed after 3.1 s, well
  // inside the limit of five.
  this->seconds(3.1);
  ASSERT_TRUE(screen->closeReachable()) << "the close button is up within five seconds";
  EXPECT_TRUE(screen->pressClose());
  // ACTIVATE comes before SCREEN_DISMISSED, so a handler of the dismissal runs with the game awake
  // again.
  EXPECT_EQ(this->happened, (std::vector<std::string>{AdServiceEvent::SCREEN_PRESENTED, runtime::Event::DEACTIVATE,
                                                      runtime::Event::ACTIVATE, AdServiceEvent::SCREEN_DISMISSED}));
  EXPECT_FALSE(this->service.screen());
  // The screen must leave the stage as well as the service, or it would go on covering the game.
  EXPECT_FALSE(this->stage->getChildByName(platform::ForeignScreen::kName));
}

TYPED_TEST(AdServiceContract, OnlyTheInstallButtonLeadsToTheStoreOnlyThroughTheCheckAndBackEndsIt) {
  std::function<void()> letThrough;
  runtime::DisplayObjectContainer* over = nullptr;
  // This check keeps the way through instead of taking it, so the test can look at the ad between
  // the tap and the opening of the store.
  platform::HouseAds::setLeaveCheck([&](runtime::DisplayObjectContainer* o, std::function<void()> proceed) {
    over = o;
    letThrough = std::move(proceed);
  });
  this->loadOne();
  this->service.showPendingInterstitial();
  this->frames(1);
  auto* screen = this->service.screen();
  ASSERT_TRUE(screen);
  // The picture, an empty corner of the card, and where the close button will come up.
  const runtime::Rect card = screen->node()->getChildByName("ad")->getBounds(this->stage.get());
  const runtime::Rect close = screen->node()->getChildByName("btnClose")->getBounds(this->stage.get());
  // The first point is centred three tenths down the card, the second 40 units in from its lower
  // left corner. The third is the middle of the close button, which is not up yet, so a tap there
  // must not fall through to the store.
  for (runtime::Point p : {runtime::Point{card.x + card.width / 2, card.y + card.height * 0.3},
                           runtime::Point{card.x + 40, card.y + card.height - 40},
                           runtime::Point{close.x + close.width / 2, close.y + close.height / 2}}) {
    this->tapAt(p);
    EXPECT_FALSE(letThrough) << p.x << "," << p.y << " asked for the check";
    EXPECT_FALSE(screen->onStorePage());
  }
  // The install button is a child of the card, so the card has to be cast to a container before
  // the lookup.
  auto install = std::dynamic_pointer_cast<runtime::DisplayObjectContainer>(screen->node()->getChildByName("ad"))
                     ->getChildByName("btnInstall");
  const runtime::Rect b = install->getBounds(this->stage.get());
  this->tapAt({b.x + b.width / 2, b.y + b.height / 2});
  ASSERT_TRUE(letThrough) << "the install button asks for the check";
  EXPECT_EQ(over, screen->node().get()) << "laid over the ad";
  EXPECT_FALSE(screen->onStorePage()) << "nothing opens before the check lets the player through";
  // Stands for the player passing the check; only now does the store page open.
  letThrough();
  EXPECT_TRUE(screen->onStorePage());
  EXPECT_FALSE(screen->pressClose()) << "the store page has only its back button";
  // Time alone does not end the store page; only its back button does.
  this->seconds(5);
  EXPECT_EQ(this->happened.back(), AdServiceEvent::LEAVE_APPLICATION) << "still away while the store is up";
  EXPECT_TRUE(screen->pressBack());
  // The way back from the store ends as a close does, ACTIVATE and then SCREEN_DISMISSED, with
  // LEAVE_APPLICATION before them.
  EXPECT_EQ(this->happened, (std::vector<std::string>{AdServiceEvent::SCREEN_PRESENTED, runtime::Event::DEACTIVATE,
                                                      AdServiceEvent::LEAVE_APPLICATION, runtime::Event::ACTIVATE,
                                                      AdServiceEvent::SCREEN_DISMISSED}));
}

TYPED_TEST(AdServiceContract, WithNoCheckSetTheInstallButtonOpensNothing) {
  this->loadOne();
  this->service.showPendingInterstitial();
  this->frames(1);
  auto* screen = this->service.screen();
  ASSERT_TRUE(screen);
  // The button takes the press and reports true, yet with nobody to let the player through the
  // store stays shut and the trace says so.
  EXPECT_TRUE(screen->pressInstall());
  EXPECT_FALSE(screen->onStorePage());
  EXPECT_TRUE(this->trace.count("[house-ads] the store page stays shut"));
}

TYPED_TEST(AdServiceContract, TheBackKeyClosesTheAdOnceItsCloseButtonIsUpAndTheGameHearsNoKey) {
  this->loadOne();
  this->service.showPendingInterstitial();
  this->frames(1);
  int gameKeys = 0;
  // Listens where the game would hear its keys. Neither press may arrive, not even the first,
  // which does not close the ad.
  runtime::lifelong(
      runtime::Application::instance().on(runtime::KeyboardEvent::KEY_DOWN, [&](runtime::Event&) { ++gameKeys; }));
  runtime::Application::instance().keyDown(runtime::Keyboard::BACK);
  ASSERT_TRUE(this->service.screen()) << "too early to close";
  this->seconds(3.1);
  // The same key closes the ad now that the close button is up.
  runtime::Application::instance().keyDown(runtime::Keyboard::BACK);
  EXPECT_FALSE(this->service.screen());
  EXPECT_EQ(gameKeys, 0);
}

TYPED_TEST(AdServiceContract, CallsThatCannotBeDoneFailAtOnce) {
  // The fixture's service is initialised in SetUp, so a second one is needed to see the refusals
  // before init.
  TypeParam fresh;
  EXPECT_FALSE(fresh.loadInterstitial("interstitial-unit", false, "")) << "not initialised";
  EXPECT_FALSE(fresh.showBanner(AdService::SMART_BANNER, AdService::Vertical::Top));
  EXPECT_FALSE(this->service.showPendingInterstitial()) << "nothing ready";
  EXPECT_FALSE(this->service.setBannerVisibility(false)) << "no banner loaded";
  // A size name the service does not know is refused at the call, not by a later event.
  EXPECT_FALSE(this->service.showBanner("HUGE_BANNER", AdService::Vertical::Top));
  EXPECT_FALSE(this->service.loadInterstitial("", false, "")) << "no ad unit";
}

TYPED_TEST(AdServiceContract, RequestsSayWhetherTheyAreChildDirectedAndCarryNoAdvertisingId) {
  EXPECT_TRUE(this->service.currentTestDeviceIds().empty());
  for (bool childDirected : {true, false}) {
    this->service.setChildDirected(childDirected);
    // Drops the lines of the previous round, so the count below covers this one request.
    this->trace.lines.clear();
    this->willFill();
    this->service.showBanner(AdService::BANNER, AdService::Vertical::Bottom);
    // The opening bracket belongs to the search: without it "child-directed" would also be found
    // inside "not child-directed".
    EXPECT_EQ(this->trace.count(std::string("(") + (childDirected ? "child-directed" : "not child-directed") +
                                ", no advertising id)"),
              1);
  }
}

TYPED_TEST(AdServiceContract, ABannerStandsAtTheTopOrBottomCentreAndReportsItsPixels) {
  // The event gives its rectangle in pixels of this 800 by 480 screen: x is (800 - 320) / 2 = 240
  // and y is 480 - 50 = 430.
  platform::Device::overrides().screenWidth = 800;
  platform::Device::overrides().screenHeight = 480;
  this->willFill();
  runtime::Rect got;
  runtime::lifelong(this->service.on(AdServiceEvent::RECEIVED_AD,
                                     [&](runtime::Event& e) { got = static_cast<AdServiceEvent&>(e).rect; }));
  ASSERT_TRUE(this->service.showBanner(AdService::BANNER, AdService::Vertical::Bottom));
  this->seconds(1.1);
  EXPECT_EQ(got.width, 320);
  EXPECT_EQ(got.height, 50);
  EXPECT_EQ(got.x, 240);
  EXPECT_EQ(got.y, 430);
  auto view = this->service.bannerView();
  ASSERT_TRUE(view && view->onStage());
  auto r = view->getBounds(this->stage.get());
  // The view is measured in stage units, unlike the event's pixels, so its lower edge is compared
  // with the stage height.
  EXPECT_NEAR(r.y + r.height, this->stage->stageHeight(), 0.5);
  // A press on it leads to the store only through the check, laid over the stage.
  std::function<void()> letThrough;
  platform::HouseAds::setLeaveCheck([&](runtime::DisplayObjectContainer* over, std::function<void()> proceed) {
    // A banner has no full-screen ad to lay the check over, so the container is null; a check must
    // be ready for that.
    EXPECT_EQ(over, nullptr);
    letThrough = std::move(proceed);
  });
  this->tapAt({r.x + r.width / 2, r.y + r.height / 2});
  ASSERT_TRUE(letThrough);
  EXPECT_FALSE(this->service.screen());
  letThrough();
  // The service had no screen while only the banner stood; the store page brings one up.
  ASSERT_TRUE(this->service.screen());
  EXPECT_TRUE(this->service.screen()->onStorePage());
  this->service.screen()->pressBack();
  // Hiding keeps the banner on the stage, merely invisible; destroyBanner takes it off.
  EXPECT_TRUE(this->service.setBannerVisibility(false));
  EXPECT_FALSE(view->visible());
  EXPECT_TRUE(this->service.destroyBanner());
  EXPECT_FALSE(view->onStage());
  // The overrides are shared by the whole process, so they are put back for the tests that follow.
  platform::Device::overrides() = {};
}

// Headless runs: every request has no ad until the script plans one; planned answers are
// taken in order.
class ScriptedAds : public platformtest::StageRun {};

TEST_F(ScriptedAds, TheNetworkHasNoFillUntilToldAndThenAnswersInOrder) {
  platform::ScriptedAdService service;
  std::vector<std::string> answers;
  runtime::lifelong(service.on(AdServiceEvent::FAILED_TO_RECEIVE_AD,
                               [&](runtime::Event& e) { answers.push_back(static_cast<AdServiceEvent&>(e).reason); }));
  runtime::lifelong(service.on(AdServiceEvent::RECEIVED_AD, [&](runtime::Event&) { answers.push_back("filled"); }));
  ASSERT_TRUE(service.init("banner-unit", ""));
  // Sends one request and waits. A wait shorter than the planned answer leaves the request open.
  auto load = [&](double wait) {
    service.loadInterstitial("interstitial-unit", false, "");
    seconds(wait);
  };
  // Nothing is planned yet, so this request gets "No fill".
  load(1.1);
  service.plan(AdOutcome::fail("Network error"));
  // This fill takes 4 s: the wait of 3 s below is too short, and 1.1 s more brings it in.
  service.plan(AdOutcome::fill(4));
  load(1.1);
  load(3);
  EXPECT_EQ(answers, (std::vector<std::string>{"No fill", "Network error"})) << "a slow fill is still on its way";
  seconds(1.1);
  EXPECT_EQ(answers.back(), "filled");
  // Uses up the ad that has arrived, so the next load is a request of its own.
  service.showPendingInterstitial();
  frames(1);
  load(1.1);
  EXPECT_EQ(answers.back(), "No fill") << "back to no fill once the plan is used up";
}

// Goes through the words a script may use for an answer. Only "slow" sets the delay, and the other
// accepted words keep 1 s. A missing, negative, enormous or non-numeric delay is refused, and so
// are a failure without a reason, extra words, unknown words and no words.
TEST(AdOutcomes, ScriptWordsReadAsOutcomes) {
  struct Case {
    std::vector<std::string> words;
    bool ok;
    AdOutcome::Kind kind;
    double seconds;
    std::string reason;
  };
  const Case cases[] = {
      {{"fill"}, true, AdOutcome::Kind::Fill, 1, ""},
      {{"no-fill"}, true, AdOutcome::Kind::NoFill, 1, "No fill"},
      {{"slow", "6.5"}, true, AdOutcome::Kind::Fill, 6.5, ""},
      {{"fail", "Network error"}, true, AdOutcome::Kind::Fail, 1, "Network error"},
      {{"slow"}, false, {}, 0, ""},
      {{"slow", "-1"}, false, {}, 0, ""},
      {{"slow", "nan"}, false, {}, 0, ""},
      {{"slow", "1e9"}, false, {}, 0, ""},
      {{"fail"}, false, {}, 0, ""},
      {{"fill", "now"}, false, {}, 0, ""},
      {{"maybe"}, false, {}, 0, ""},
      {{}, false, {}, 0, ""},
  };
  for (const auto& c : cases) {
    std::string error;
    auto o = AdOutcome::parse(c.words, error);
    // The first word labels a failed case; the empty case has none, so it must not be indexed.
    ASSERT_EQ(o.has_value(), c.ok) << (c.words.empty() ? "" : c.words[0]);
    // A refused line has no outcome to compare, but it must explain itself in error.
    if (!c.ok) {
      EXPECT_FALSE(error.empty());
      continue;
    }
    EXPECT_EQ(o->kind, c.kind);
    EXPECT_EQ(o->seconds, c.seconds);
    EXPECT_EQ(o->reason, c.reason);
  }
}

// The calls return false at once, init among them, so a caller learns from the return value and
// need not wait for an event.
TEST(UnsupportedAds, NotSupportedAndEveryCallFails) {
  platform::UnsupportedAdService service;
  EXPECT_FALSE(service.isSupported());
  EXPECT_FALSE(service.init("a", "b"));
  EXPECT_FALSE(service.loadInterstitial("a", true, "b"));
  EXPECT_FALSE(service.showPendingInterstitial());
  EXPECT_FALSE(service.setBannerVisibility(true));
  EXPECT_FALSE(service.isInterstitialReady());
}

}  // namespace
