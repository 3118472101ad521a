// The interstitial network: the delegate callbacks every implementation of our own
// makes, later and in order, and what the scripted one adds.
#include <gtest/gtest.h>

#include "platform/adnetwork/impl/ScriptedInterstitialNetwork.h"
#include "platform/adnetwork/impl/UnsupportedInterstitialNetwork.h"
#include "platform/support/StageRun.h"

namespace {

using platform::AdOutcome;
using platform::InterstitialNetwork;
using Delegate = InterstitialNetwork::Delegate;

// The id has 24 lower-case hex digits and the signature 40. The start test below shows that an id
// with upper-case letters, or a shorter signature, never initialises.
constexpr const char* kAppId = "0123456789abcdef01234567";
constexpr const char* kSignature = "0123456789abcdef0123456789abcdef01234567";

// Runs the same tests against both implementations. The delegate callbacks go into the same list
// as the app's DEACTIVATE and ACTIVATE events, so one comparison checks the order across the two.
template <class Impl>
class InterstitialNetworkContract : public platformtest::StageRun {
 protected:
  void SetUp() override {
    StageRun::SetUp();
    const std::pair<Delegate, const char*> names[] = {
        {Delegate::DidInitialize, "initialised"},  {Delegate::InterstitialCached, "cached"},
        {Delegate::InterstitialFailed, "failed"},  {Delegate::InterstitialClicked, "clicked"},
        {Delegate::InterstitialClosed, "closed"},  {Delegate::InterstitialDismissed, "dismissed"},
        {Delegate::MoreAppsFailed, "more failed"},
    };
    for (auto [event, name] : names) {
      // The callback outlives this loop, so it keeps its own string.
      std::string n = name;
      network.on(event, [this, n](const std::string& location, const std::string& error) {
        happened.push_back(n + (error.empty() ? "" : ": " + error));
        EXPECT_EQ(location, InterstitialNetwork::DEFAULT_LOCATION);
      });
    }
  }
  void willFill() {
    // Only the scripted network has to be told to fill. The branch is discarded at compile time
    // for the simulated one, which fills unasked.
    if constexpr (std::is_same_v<Impl, platform::ScriptedInterstitialNetwork>) network.plan(AdOutcome::fill());
  }
  // Brings the network to the state most calls need and empties the list, so a test compares only
  // what it causes itself. A failed ASSERT in here ends this helper, not the test that called it.
  void started() {
    network.start(*stage, kAppId, kSignature);
    seconds(0.6);
    ASSERT_EQ(happened, (std::vector<std::string>{"initialised"}));
    happened.clear();
  }
  // Leaves one ad waiting to be shown; a planned or simulated fill has arrived after 1.1 s.
  void cachedOne() {
    started();
    willFill();
    network.cacheInterstitial(InterstitialNetwork::DEFAULT_LOCATION);
    seconds(1.1);
    ASSERT_EQ(happened, (std::vector<std::string>{"cached"}));
    happened.clear();
  }

  Impl network;
};

using Implementations = ::testing::Types<platform::SimulatedInterstitialNetwork, platform::ScriptedInterstitialNetwork>;
// The fixture is a dependent base in a typed suite, so the tests must reach its members through
// this->.
TYPED_TEST_SUITE(InterstitialNetworkContract, Implementations);

TYPED_TEST(InterstitialNetworkContract, ItStartsLaterAndOnlyWithAnIdAndSignatureOfTheirForm) {
  EXPECT_TRUE(this->network.isAndroid());
  // Both empty, a signature that is too short, and an id in upper case: each is ignored without
  // any callback, and a later good start still works.
  for (auto [id, signature] :
       {std::pair<std::string, std::string>{"", ""}, {kAppId, "short"}, {"0123456789ABCDEF01234567", kSignature}}) {
    this->network.start(*this->stage, id, signature);
    this->seconds(1);
    EXPECT_TRUE(this->happened.empty()) << id << " " << signature;
  }
  this->network.start(*this->stage, kAppId, kSignature);
  // Running what is already queued must not bring the answer either; time has to pass first.
  runtime::EventLoop::instance().drain();
  EXPECT_TRUE(this->happened.empty()) << "never inside the call";
  this->seconds(0.6);
  EXPECT_EQ(this->happened, (std::vector<std::string>{"initialised"}));
}

TYPED_TEST(InterstitialNetworkContract, AClosedInterstitialIsDismissedAndClosedAfterTheAppIsBack) {
  this->cachedOne();
  this->network.setAutoCacheAds(true);
  this->network.showInterstitial(InterstitialNetwork::DEFAULT_LOCATION);
  EXPECT_FALSE(this->network.screen()) << "never inside the call";
  this->frames(1);
  auto* screen = this->network.screen();
  ASSERT_TRUE(screen);
  EXPECT_EQ(this->happened, (std::vector<std::string>{runtime::Event::DEACTIVATE}));
  // Gives the close button time to come up; pressClose succeeds only once it can be reached.
  this->seconds(3.1);
  ASSERT_TRUE(screen->pressClose());
  this->frames(1);
  // The app is active again before either callback runs, and dismissed comes before closed.
  EXPECT_EQ(this->happened,
            (std::vector<std::string>{runtime::Event::DEACTIVATE, runtime::Event::ACTIVATE, "dismissed", "closed"}));
  EXPECT_TRUE(this->trace.count("[adnetwork] interstitial requested")) << "automatic caching fetches the next";
}

TYPED_TEST(InterstitialNetworkContract, AClickedInterstitialIsDismissedAndTheAppStaysAwayUntilBack) {
  this->cachedOne();
  this->network.showInterstitial(InterstitialNetwork::DEFAULT_LOCATION);
  this->frames(1);
  ASSERT_TRUE(this->network.screen());
  // The install button reaches the store only through the leave check, so the check has to let the
  // press pass.
  this->letHouseAdsThrough();
  ASSERT_TRUE(this->network.screen()->pressInstall());
  this->frames(1);
  // A click ends in dismissed without closed, and there is no ACTIVATE yet because the store page
  // still holds the device.
  EXPECT_EQ(this->happened, (std::vector<std::string>{runtime::Event::DEACTIVATE, "clicked", "dismissed"}));
  ASSERT_TRUE(this->network.screen()->pressBack());
  EXPECT_EQ(this->happened.back(), runtime::Event::ACTIVATE);
  EXPECT_FALSE(this->network.screen());
}

TYPED_TEST(InterstitialNetworkContract, ShowingWithNothingCachedFetchesOneAndShowsItWhenItComes) {
  this->started();
  this->willFill();
  // One call is enough: nothing is cached, so it sends the request, and the ad comes up when the
  // fill arrives.
  this->network.showInterstitial(InterstitialNetwork::DEFAULT_LOCATION);
  EXPECT_FALSE(this->network.screen());
  this->seconds(1.1);
  EXPECT_TRUE(this->network.screen());
}

TYPED_TEST(InterstitialNetworkContract, AnAdTheAppNoLongerWantsShownStaysCachedForTheNextShow) {
  bool momentOpen = true;
  // The app's own veto, read through momentOpen so that the test can change the answer between the
  // request and the fill.
  this->network.setShouldDisplay([&](const std::string& location) {
    EXPECT_EQ(location, InterstitialNetwork::DEFAULT_LOCATION);
    return momentOpen;
  });
  this->started();
  this->willFill();
  this->network.showInterstitial(InterstitialNetwork::DEFAULT_LOCATION);
  momentOpen = false;  // the moment passes before the ad comes
  this->seconds(1.1);
  // The question is put when the ad arrives, not only at the call, or this ad would come up at the
  // wrong moment.
  EXPECT_FALSE(this->network.screen());
  EXPECT_TRUE(this->network.cached());
  momentOpen = true;
  // The refused ad was not used up, so this show needs one frame and no new fetch.
  this->network.showInterstitial(InterstitialNetwork::DEFAULT_LOCATION);
  this->frames(1);
  EXPECT_TRUE(this->network.screen());
}

TYPED_TEST(InterstitialNetworkContract, NothingHappensBeforeItHasStarted) {
  this->network.cacheInterstitial(InterstitialNetwork::DEFAULT_LOCATION);
  this->network.showInterstitial(InterstitialNetwork::DEFAULT_LOCATION);
  // Longer than a start or a fill takes, so a request kept for later would have shown itself.
  this->seconds(2);
  EXPECT_TRUE(this->happened.empty());
  EXPECT_FALSE(this->network.screen());
}

class ScriptedNetwork : public platformtest::StageRun {};

TEST_F(ScriptedNetwork, ACacheFailsWithNoFillUnlessTheScriptPlansAnother) {
  platform::ScriptedInterstitialNetwork network;
  std::vector<std::string> errors;
  // Requests an ad as soon as the network is ready. Nothing is planned by then, so this one gets
  // "No fill".
  network.on(Delegate::DidInitialize, [&](const std::string& l, const std::string&) { network.cacheInterstitial(l); });
  network.on(Delegate::InterstitialFailed, [&](const std::string&, const std::string& e) { errors.push_back(e); });
  network.start(*stage, kAppId, kSignature);
  // Covers the start, at most 0.6 s, and the answer after it, at most 1.1 s.
  seconds(2);
  network.plan(AdOutcome::fail("Internal error"));
  network.cacheInterstitial(InterstitialNetwork::DEFAULT_LOCATION);
  seconds(1.1);
  EXPECT_EQ(errors, (std::vector<std::string>{"No fill", "Internal error"}));
}

// It claims neither platform, so code that asks before using the network finds none.
TEST(UnsupportedNetwork, RunsOnNeitherPlatform) {
  platform::UnsupportedInterstitialNetwork network;
  EXPECT_FALSE(network.isAndroid());
  EXPECT_FALSE(network.isIos());
}

}  // namespace
