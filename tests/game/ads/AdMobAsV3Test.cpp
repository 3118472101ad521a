// The ad controller on the scripted network: the interstitial behind its loading
// overlay, every way it ends in one of the controller's events, the run's cap and the
// pause after a return to the foreground; banners with their band, strip and destroy
// delays.
#include "game/ads/AdMobAsV3.h"

#include <gtest/gtest.h>

#include <cmath>

#include "game/support/GameWorld.h"
#include "platform/ads/impl/UnsupportedAdService.h"
#include "platform/device/Device.h"
#include "runtime/clips/ClipLibrary.h"
#include "runtime/display/Graphics.h"
#include "runtime/input/Application.h"

namespace game {
namespace {

using platform::AdOutcome;

// Each test drives one controller on the scripted ad service. The helpers turn seconds into frames
// and record the controller's events in order, so a test can compare the whole sequence and not
// just the last event.
class AdControllerTest : public GameWorld {
 protected:
  void SetUp() override {
    GameWorld::SetUp();
    ASSERT_TRUE(runtime::ClipLibrary::instance().load(artLibrary()));
    // One listener per name in this list is added by make(). A kind left out here would never show
    // up in events, and the exact comparisons below would pass without noticing it.
    for (const char* type : {AdMobAsV3::FAILED_LOAD, AdMobAsV3::SCREEN_DISMISSED, AdMobAsV3::SCREEN_PRESENTED,
                             AdMobAsV3::TIMER_ENDED, AdMobAsV3::LEAVE_APPLICATION, AdMobAsV3::DESTROY_BANNER})
      kinds.push_back(type);
  }
  void TearDown() override {
    // The controller goes before the base class takes its world down, because it was created on
    // that world's stage. The device overrides are static state and would otherwise carry over
    // into the next test.
    controller.reset();
    platform::Device::overrides() = {};
    GameWorld::TearDown();
  }
  // The controller as the game makes it, its preload answered, seven seconds in (as
  // the first Play is at the earliest).
  void make(AdOutcome preload = AdOutcome::noFill(), bool played = true) {
    // The outcome has to be queued before create(), since creating the controller already sends
    // the preload request that uses it up.
    ads().plan(preload);
    controller = AdMobAsV3::create(*stage, "banner", "interstitial", "", "", true);
    for (const auto& type : kinds)
      runtime::lifelong(controller->on(type, [this](runtime::Event& e) { events.push_back(e.type()); }));
    // With played false the controller stays in its state before the first Play, in which it
    // refuses to show anything.
    if (played) AdMobAsV3::playStarted();
    // 7.1 seconds are 170 frames, just past the 168 of the seven-second pause. The preload's
    // answer also arrives in this time, unless the test plans a longer delay.
    seconds(7.1);
    // Whatever the preload raised is dropped, so the lists in the tests hold only what their own
    // calls caused.
    events.clear();
  }
  // Rounding keeps the frame count nearest to the time asked for: 3.7 seconds are 88.8 frames and
  // run as 89, where a plain cast would give 88.
  void seconds(double s) { frames(static_cast<int>(std::lround(s * 24))); }
  runtime::NodePtr overlay() const { return stage->getChildByName(AdMobAsV3::kOverlayName); }
  // The scale of the inner clip is the share of the wait that has passed, from 0 to 1. The overlay
  // must exist when this is called, as nothing here checks for null.
  double barScale() const {
    auto bar = std::dynamic_pointer_cast<runtime::DisplayObjectContainer>(
        controller->loadingMc()->getChildByName("progress_bar"));
    return bar->getChildByName("bar")->scaleX();
  }

  // The rectangle a shape was drawn with, exactly as asked.
  static runtime::Rect drawnRect(runtime::Shape& shape) {
    // Only the first rectangle in the command list counts, and its raw arguments are returned
    // instead of the shape's bounds. A shape without one gives an empty rectangle.
    for (const auto& c : shape.graphics().commands())
      if (c.kind == runtime::Graphics::Command::Kind::Rect) return {c.v[0], c.v[1], c.v[2], c.v[3]};
    return {};
  }

  std::shared_ptr<AdMobAsV3> controller;
  std::vector<std::string> kinds;
  std::vector<std::string> events;
};

TEST_F(AdControllerTest, WithoutAdSupportItOnlySaysSo) {
  // The service is replaced before create(), so the controller meets the unsupported platform from
  // its first call on.
  platform::Use<platform::AdService> none(std::make_unique<platform::UnsupportedAdService>());
  controller = AdMobAsV3::create(*stage, "banner", "interstitial");
  EXPECT_TRUE(AdMobAsV3::isInit());
  EXPECT_FALSE(controller->isSupported());
  // The whole list of matching traces is compared, so a second line from the controller would fail
  // the test too.
  EXPECT_EQ(tracedWith({"[AdMob]"}), (std::vector<std::string>{"[AdMob] AdMob is not supported on this platform."}));
  runtime::Application::instance().deactivate();
  EXPECT_TRUE(controller->showAds()) << "it listens to nothing";
}

TEST_F(AdControllerTest, AFilledInterstitialIsShownBehindItsOverlayAndEndsInScreenDismissed) {
  make(AdOutcome::fill());
  EXPECT_TRUE(traced("[ads] requests are child-directed"));
  controller->showInterstitialAd(true);
  ASSERT_TRUE(overlay());
  EXPECT_EQ(overlay(), controller->loadingMc());
  EXPECT_EQ(overlay()->width(), stage->stageWidth());
  // The overlay runs three seconds, which is 72 frames, so after 36 the bar stands at 36/72 = 0.5.
  // The tolerance of 0.02 leaves room for one frame more or less, about 0.014.
  frames(36);
  EXPECT_NEAR(barScale(), 0.5, 0.02);
  frames(36);
  EXPECT_DOUBLE_EQ(barScale(), 1.0);
  frames(1);  // the network puts its ad up
  auto* screen = ads().screen();
  ASSERT_TRUE(screen);
  EXPECT_EQ(AdMobAsV3::interstialShowedUp, 1);
  EXPECT_EQ(events, (std::vector<std::string>{AdMobAsV3::SCREEN_PRESENTED}));
  ASSERT_TRUE(controller->transitionRec()->onStage()) << "the black cover";
  EXPECT_FALSE(controller->loadingMc()->getChildByName("dots")->visible()) << "plain clips of the overlay go";
  EXPECT_TRUE(controller->loadingMc()->getChildAt(0)->visible()) << "its drawings stay";

  seconds(3.1);
  // Closing the ad starts the next preload within the same call, so its outcome must be queued
  // before the press.
  ads().plan(AdOutcome::fill());
  ASSERT_TRUE(screen->pressClose());
  EXPECT_EQ(events.back(), AdMobAsV3::SCREEN_DISMISSED);
  EXPECT_TRUE(traced("[AdMob] preloading next interstitial"));
  // 14 frames, just past the 12 of the half-second fade. The cover must still be there at this
  // point: it starts to go only after the overlay.
  seconds(0.6);
  EXPECT_FALSE(overlay()) << "the overlay fades in half a second and closes";
  EXPECT_TRUE(controller->transitionRec()->onStage());
  seconds(1.6);
  EXPECT_FALSE(controller->transitionRec()->onStage()) << "then the cover fades away";
  EXPECT_TRUE(ads().isInterstitialReady()) << "the next one is preloaded";
}

TEST_F(AdControllerTest, WithNothingReadyOrOnItsWayItFailsAtOnceWithoutAnOverlay) {
  make(AdOutcome::noFill());
  controller->showInterstitialAd(true);
  // No frame runs between the call and this check, so both events are raised inside
  // showInterstitialAd(), the failure first.
  EXPECT_EQ(events, (std::vector<std::string>{AdMobAsV3::FAILED_LOAD, AdMobAsV3::TIMER_ENDED}));
  EXPECT_FALSE(overlay());
}

TEST_F(AdControllerTest, AnAdStillOnItsWayGetsTheOverlaysThreeSecondsThenFailsAndTheOverlayFades) {
  // The answer takes 20 seconds and make() uses up about 7 of them, so the ad is still some 13
  // seconds away when the overlay starts.
  make(AdOutcome::fill(20));
  controller->showInterstitialAd(true);
  ASSERT_TRUE(overlay());
  // 71 frames and then one more pin the end of the wait to exactly the 72nd frame.
  frames(71);
  EXPECT_TRUE(events.empty());
  frames(1);
  EXPECT_EQ(events, (std::vector<std::string>{AdMobAsV3::FAILED_LOAD, AdMobAsV3::TIMER_ENDED}));
  seconds(2.6);
  EXPECT_FALSE(overlay());
  EXPECT_TRUE(traced("[AdMob] closeMcLoading"));
  seconds(1.6);
  EXPECT_TRUE(traced("[AdMob] transitionRec doesnt exist")) << "no cover was laid";
}

TEST_F(AdControllerTest, AFailureWhileTheOverlayRunsEndsTheWaitAndTakesTheOverlayAway) {
  // make() would run past the failure before the test could ask for an ad, so the controller is
  // built by hand here. Only FAILED_LOAD is listened to, which is why no TIMER_ENDED appears in
  // the lists.
  ads().plan(AdOutcome::fail("Network error"));
  controller = AdMobAsV3::create(*stage, "banner", "interstitial");
  runtime::lifelong(controller->on(AdMobAsV3::FAILED_LOAD, [this](runtime::Event& e) { events.push_back(e.type()); }));
  AdMobAsV3::playStarted();
  controller->showInterstitialAd(true);  // the preload is still on its way
  ASSERT_TRUE(overlay());
  seconds(1.1);
  EXPECT_EQ(events, (std::vector<std::string>{AdMobAsV3::FAILED_LOAD}));
  EXPECT_TRUE(traced("[AdMob] ERROR receiving ad, reason: 'Network error'"));
  EXPECT_FALSE(overlay());
  // Three seconds more would bring the overlay's own end at frame 72. If its timer had outlived
  // the failure, a second FAILED_LOAD would be recorded.
  seconds(3);
  EXPECT_EQ(events.size(), 1u) << "the overlay's end is gone with it";
}

TEST_F(AdControllerTest, TheOverlayStandsStillInTheBackground) {
  make(AdOutcome::fill(20));
  controller->showInterstitialAd(true);
  frames(24);
  const double before = barScale();
  runtime::Application::instance().deactivate();
  // 24 frames have run before this, so if these 48 counted as well the bar would be full at 72/72.
  // It has to stay near a third.
  frames(48);
  EXPECT_DOUBLE_EQ(barScale(), before);
  runtime::Application::instance().activate();
  frames(24);
  EXPECT_GT(barScale(), before);
}

TEST_F(AdControllerTest, AnAdAskedForWithinSevenSecondsOfTheReturnIsNotShown) {
  // The ad is ready the whole time, so the refusal below can only come from the pause after the
  // return.
  make(AdOutcome::fill());
  runtime::Application::instance().deactivate();
  runtime::Application::instance().activate();
  seconds(3);
  controller->showInterstitialAd(true);
  seconds(3.1);  // the overlay ends six seconds after the return
  EXPECT_EQ(events, (std::vector<std::string>{AdMobAsV3::FAILED_LOAD, AdMobAsV3::TIMER_ENDED}));
  EXPECT_FALSE(ads().screen());
  // 72 + 74 + 48 = 194 frames since the return, a little over eight seconds and so past the 168 of
  // the pause. No overlay is used now, and the ad is up one frame later.
  seconds(2);
  events.clear();
  controller->showInterstitialAd(false);
  frames(1);
  EXPECT_TRUE(ads().screen()) << "eight seconds after the return it is";
}

TEST_F(AdControllerTest, NothingIsShownBeforeTheFirstPlayOrInTheBackgroundButTheWaiterStillHears) {
  make(AdOutcome::fill(), false);
  controller->showInterstitialAd(false);
  EXPECT_EQ(events, (std::vector<std::string>{AdMobAsV3::FAILED_LOAD}));
  controller->loadInterstitialAd(true);
  EXPECT_EQ(events.back(), AdMobAsV3::FAILED_LOAD) << "nor does one come up on its own";
  AdMobAsV3::playStarted();
  runtime::Application::instance().deactivate();
  events.clear();
  controller->showInterstitialAd(true);
  // TIMER_ENDED is missing although an overlay was asked for: in the background the call is
  // refused before any overlay or timer starts.
  EXPECT_EQ(events, (std::vector<std::string>{AdMobAsV3::FAILED_LOAD}));
  EXPECT_FALSE(overlay());
}

TEST_F(AdControllerTest, TheSixthInterstitialOfARunIsRefused) {
  make(AdOutcome::fill());
  // The first round shows the ad preloaded by make(). Each later round shows the one requested
  // when the previous ad was closed, which is why a fill is planned at the top of every round.
  for (int shown = 1; shown <= 5; ++shown) {
    ads().plan(AdOutcome::fill());
    // Waiting seven seconds each round keeps the pause between ads from being the reason for a
    // refusal, so that only the cap is tested.
    seconds(7);
    controller->showInterstitialAd(false);
    frames(1);
    ASSERT_TRUE(ads().screen()) << shown;
    seconds(3.1);
    ads().screen()->pressClose();
    seconds(1.1);
  }
  EXPECT_EQ(AdMobAsV3::interstialShowedUp, 5);
  EXPECT_TRUE(traced("[AdMob] reached Maximum Interstitial Limit")) << "the preload after the fifth";
  EXPECT_FALSE(ads().isInterstitialReady());
  events.clear();
  // An overlay is asked for, yet both events come at once, just as when there is no ad at all.
  controller->showInterstitialAd(true);
  EXPECT_EQ(events, (std::vector<std::string>{AdMobAsV3::FAILED_LOAD, AdMobAsV3::TIMER_ENDED}));
}

// A 480-unit-high stage on an 800-pixel-high screen: 0.6 stage units per pixel.
TEST_F(AdControllerTest, TheBandAndStripOfABannerAreSizedFromTheScreensPixels) {
  platform::Device::overrides().screenWidth = 1280;
  platform::Device::overrides().screenHeight = 800;
  auto small = std::make_shared<runtime::Stage>(800, 480, 24);
  // This outcome is for the interstitial's preload. Without it that request would compete for the
  // fill planned for the banner in the loop.
  ads().plan(AdOutcome::noFill());
  controller = AdMobAsV3::create(*small, "banner", "interstitial");
  for (bool top : {true, false}) {
    ads().plan(AdOutcome::fill());
    if (top) controller->showAdTopCenter(false, 0, platform::AdService::BANNER);
    else controller->showAdBottomCenter(false, 0, platform::AdService::BANNER);
    seconds(1.1);
    ASSERT_TRUE(controller->subBanner()->onStage());
    const auto band = drawnRect(*controller->subBanner());
    const auto strip = drawnRect(*controller->secondBanner());
    // 39.6 units are 66 pixels at 0.6 units each, and the strip's 4.8 are 8 pixels.
    EXPECT_NEAR(band.height, 39.6, 1e-9);
    EXPECT_NEAR(strip.height, 4.8, 1e-9);
    // The band spans the full stage width of 800. The screen's width at the same scale would give
    // only 1280 * 0.6 = 768.
    EXPECT_EQ(band.width, 800);
    if (top) {
      EXPECT_EQ(band.y, 0);
      EXPECT_NEAR(strip.y, 39.6, 1e-9);
    } else {
      // At the bottom the order is mirrored: the band starts at 440.4 and the strip lies above it
      // at 435.6, so the strip is on the game's side in both positions.
      EXPECT_NEAR(band.y, 480 - 39.6, 1e-9);
      EXPECT_NEAR(strip.y, 480 - 39.6 - 4.8, 1e-9);
    }
  }
  // The banner is centred and sits on the lower edge in screen pixels: (1280 - 320) / 2 = 480 and
  // 800 - 50 = 750.
  EXPECT_TRUE(traced("[AdMob] Dimensions: (x=480, y=750, w=320, h=50)"));
  controller->setVisibility(false);
  EXPECT_FALSE(controller->subBanner()->onStage());
  controller->destroyAd();
  EXPECT_EQ(controller->bannerPosition(), "");
}

TEST_F(AdControllerTest, ADestroyDelayBelowAHundredIsInSecondsAndOneBelowASecondDestroysAtOnce) {
  struct Case {
    double delay;
    bool destroyedAtOnce;
    double destroyedAfterSeconds;  // 0: never
  };
  // 5 is read as five seconds. 500 is not below a hundred and counts as milliseconds, half a
  // second, so the destroying happens at once. 0 asks for no destroying at all.
  for (const Case c : {Case{5, false, 5}, Case{500, true, 0}, Case{0, false, 0}}) {
    // The old controller is released first, because make() assigns the new one only after creating
    // it and two would otherwise be alive together.
    controller.reset();
    make();
    traces.clear();
    ads().plan(AdOutcome::fill());
    controller->showAdBottomCenter(true, c.delay);
    // Read straight after the call, before any frame, so this is the immediate destroying. It
    // comes before the new banner arrives and therefore does not take that one away.
    const bool destroyed = traced("[AdMob] Destroying ad.**");
    EXPECT_EQ(destroyed, c.destroyedAtOnce) << c.delay;
    EXPECT_EQ(traced("because the delay is below 1 second"), c.destroyedAtOnce) << c.delay;
    seconds(1.1);
    EXPECT_TRUE(ads().bannerView()) << "the new banner stands (" << c.delay << ")";
    traces.clear();
    // 26 + 89 = 115 frames since the call, still short of the 120 that make five seconds. The next
    // 7 bring it to 122, past the end of the delay.
    seconds(3.7);
    EXPECT_FALSE(traced("Destroying ad.**")) << c.delay;
    seconds(0.3);
    EXPECT_EQ(traced("[AdMob] end, timerHandlerEndDestroyBanner function"), c.destroyedAfterSeconds == 5) << c.delay;
    EXPECT_EQ(!ads().bannerView(), c.destroyedAfterSeconds == 5) << c.delay;
  }
}

TEST_F(AdControllerTest, VisibilityWithoutABannerIsLoggedAndLeavesTheGameRunning) {
  make();
  controller->setVisibility(false);
  controller->toggleAdVisibility();
  // The same pair of lines appears twice: setVisibility() and toggleAdVisibility() end in the same
  // toggle and the same failure.
  EXPECT_EQ(tracedWith({"[AdMob] Toggle", "[AdMob] cant"}),
            (std::vector<std::string>{
                "[AdMob] Toggle visibility.", "[AdMob] cant change visibility - do you have an ad loaded?",
                "[AdMob] Toggle visibility.", "[AdMob] cant change visibility - do you have an ad loaded?"}));
  EXPECT_FALSE(controller->adIsVisible()) << "a failed toggle flips back";
  EXPECT_FALSE(controller->subBanner()->onStage());
}

}  // namespace
}  // namespace game
