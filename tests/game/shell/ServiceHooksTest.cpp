// The services in the game's flow, on the real game and the scripted networks: the
// interstitial after Play and at the Next of the second rinse, the title and final frame
// hooks, the more-games request, and a platform without ads.
#include "game/shell/ServiceHooks.h"

#include <gtest/gtest.h>

#include "game/ads/AdMobAsV3.h"
#include "game/shell/LeaveUi.h"
#include "game/support/AdultCheckAnswer.h"
#include "game/support/GameWorld.h"
#include "game/webgame/common/BusEventListener.h"
#include "game/webgame/common/MusicController.h"
#include "game/webgame/component/SliderEvent.h"
#include "game/webgame/type/GameType.h"
#include "platform/adnetwork/impl/UnsupportedInterstitialNetwork.h"
#include "platform/ads/impl/UnsupportedAdService.h"
#include "platform/rating/impl/UnsupportedRatingService.h"
#include "platform/settings/Settings.h"
#include "runtime/input/Application.h"

namespace game {
namespace {

using platform::AdOutcome;

// Drives the real game with taps, event-bus messages and counted frames, while scripted networks
// give the ad outcomes a test has planned. An outcome is planned before the request that should
// meet it; then a hook is triggered, frames run until the ad is up, and the ad is closed by hand.
// What is compared is the step reached, the preloader flag, the sound and the collected traces.
// Settings are shared by the whole process, so the fixture keeps a copy and puts it back after
// each test.
class ServiceHooksTest : public GameRun {
 protected:
  void TearDown() override {
    // Put back before the base class tears down, so that teardown already runs with the original
    // settings.
    platform::Settings::instance() = saved;
    GameRun::TearDown();
  }
  // The first Play of a run asks for an interstitial ("on"), or does not ("off").
  void firstPlayAd(const char* value) { platform::Settings::instance().firstPlayAd = value; }
  // Muted is read from the volume alone, so a player's own setting of 0 would count as muted too.
  static bool muted() { return MusicController::getInstance().backgroundVolume() == 0; }
  // Runs frames until the title's Play button is wired, and presses it.
  void pressPlay() {
    // The loop ends early on the title's last frame. After 400 frames it simply stops, and the tap
    // is tried anyway.
    for (int i = 0; i < 400; ++i) {
      frames(1);
      auto title = std::dynamic_pointer_cast<runtime::MovieClip>(find({"stepMC"}));
      if (title && title->currentFrame() == title->totalFrames()) break;
    }
    tap(find({"stepMC", "btnPlay"}));
  }
  // Opens a wash step and presses its Next as if the wash were done.
  void nextOf(int step) {
    // The main clip's frame is the step plus one: nextOf(6) opens frame 7, and its Next leads to
    // frame 8.
    API::eventListener().send(GameType::SKIP, step);
    frames(2);
    // The click goes straight to the button and not through the stage's pointer, so nothing lying
    // over the button can catch it.
    runtime::MouseEvent click(runtime::MouseEvent::CLICK, true, 0, 0);
    root->mainClip()->getChildByName("btnNext")->dispatchEvent(click);
  }

  // Copied when the fixture is constructed, before SetUp and before a test changes anything.
  platform::Settings saved = platform::Settings::instance();
};

TEST_F(ServiceHooksTest, PlayWithAFilledAdWaitsForItsDismissalWithTheSoundOffThenOpensTheCarSelection) {
  firstPlayAd("on");
  ads().plan(AdOutcome::fill());
  startSteps();
  pressPlay();
  EXPECT_TRUE(root->preloaderActive);
  EXPECT_TRUE(muted());
  // These 75 frames have to cover the overlay's three seconds; a longer overlay needs a higher
  // count here and in the tests below.
  frames(75);
  ASSERT_TRUE(ads().screen()) << "the ad is up after the overlay's three seconds";
  root->activateSound(true);
  EXPECT_TRUE(muted()) << "nobody undoes the mute while the ad is up";
  EXPECT_EQ(root->currentStep(), 0);
  frames(80);
  ASSERT_TRUE(ads().screen()->pressClose());
  // No frames run after the close, so the dismissal itself must open the step, clear the flag and
  // restore the sound.
  EXPECT_EQ(root->currentStep(), 1);
  EXPECT_FALSE(root->preloaderActive);
  EXPECT_FALSE(muted());
  EXPECT_FALSE(root->leaveui->onStage()) << "the ad's trip to the background opened no resume face";
}

TEST_F(ServiceHooksTest, TheFirstPlayOfARunGoesOnAtOnceWithoutAnAdAndTheSecondShowsOne) {
  ads().plan(AdOutcome::fill());
  startSteps();
  pressPlay();
  frames(2);
  EXPECT_EQ(root->currentStep(), 1) << "the car selection opens at once";
  EXPECT_FALSE(root->preloaderActive);
  EXPECT_FALSE(muted());
  EXPECT_FALSE(stage->getChildByName(AdMobAsV3::kOverlayName));
  // Longer than the 75 frames after which an ad is up elsewhere, so a merely delayed ad would be
  // caught.
  frames(100);
  EXPECT_FALSE(ads().screen()) << "and no ad comes later";

  // Replay on the final frame leads back to the title within the same run, so the next Play counts
  // as the second.
  API::eventListener().send(GameType::SKIP, 10);
  frames(40);
  tap(find({"btnReplay"}));
  pressPlay();
  EXPECT_TRUE(root->preloaderActive);
  frames(75);
  ASSERT_TRUE(ads().screen()) << "the second Play shows the ad";
}

TEST_F(ServiceHooksTest, PlayWithNoFillOrAFailureGoesOnAtOnce) {
  bool first = true;
  for (AdOutcome preload : {AdOutcome::noFill(), AdOutcome::fail("Internal error")}) {
    if (!first) {  // a new run of the game
      // The framework calls SetUp before the body and TearDown after it, so this extra pair in
      // between keeps them balanced.
      TearDown();
      SetUp();
    }
    first = false;
    ads().plan(preload);
    startSteps();
    pressPlay();
    EXPECT_EQ(root->currentStep(), 1) << preload.reason;
    EXPECT_FALSE(root->preloaderActive);
    EXPECT_FALSE(muted());
  }
}

TEST_F(ServiceHooksTest, NextOfTheSecondRinseWaitsForTheAdAndNoOtherNextAsksForOne) {
  startSteps();
  ads().plan(AdOutcome::fill());
  root->adMob->loadInterstitialAd(false, 0, true);
  frames(200);  // past the first seven seconds of the run
  // No Play button is pressed in this test, so the start of play is reported directly.
  AdMobAsV3::playStarted();
  nextOf(6);
  EXPECT_TRUE(muted());
  EXPECT_TRUE(root->preloaderActive);
  frames(75);
  ASSERT_TRUE(ads().screen());
  frames(80);
  ads().screen()->pressClose();
  EXPECT_EQ(root->mainClip()->currentFrame(), 8) << "on to step 7";
  EXPECT_FALSE(muted());

  frames(60);  // the black cover fades away
  // The first ad left its own trace, which would make the check below fail.
  traces.clear();
  nextOf(5);
  EXPECT_FALSE(traced("[AdMob] pending interstitial showed!"));
  EXPECT_EQ(root->mainClip()->currentFrame(), 7);
}

TEST_F(ServiceHooksTest, TheVolumeSetWithTheSliderBeforeAnAdIsTheVolumeAfterIt) {
  startSteps();
  auto slider = root->mainClip()->getChildByName("slider");
  ASSERT_TRUE(slider);
  // 0.3 is neither silence nor full volume, so a restore to a fixed level would show.
  SliderEvent moved(SliderEvent::CHANGE, 0.3, "thumb", "");
  slider->dispatchEvent(moved);
  ads().plan(AdOutcome::fill());
  root->adMob->loadInterstitialAd(false, 0, true);
  frames(200);
  AdMobAsV3::playStarted();
  nextOf(6);
  EXPECT_TRUE(muted());
  // The 75 frames until the ad is up and the 80 it stays, in one go.
  frames(155);
  ASSERT_TRUE(ads().screen());
  ads().screen()->pressClose();
  EXPECT_DOUBLE_EQ(MusicController::getInstance().backgroundVolume(), 0.3);
}

TEST_F(ServiceHooksTest, EachTitleArrivalRunsTheRatingCheckAndTheFinalFrameTheNetworksInterstitial) {
  interstitials().plan(AdOutcome::noFill());  // the cache at start
  startSteps();
  EXPECT_EQ(tracedWith({"[rating] incremented"}).size(), 1u);
  // The request at start found nothing, so the ad seen below must come from this later plan.
  interstitials().plan(AdOutcome::fill());
  API::eventListener().send(GameType::NEXT_GAME, 10, std::string("stay"));
  EXPECT_TRUE(traced("showing chartboost"));
  EXPECT_TRUE(root->chartBoostInterstitial);
  frames(30);
  ASSERT_TRUE(interstitials().screen()) << "the network's ad over the final picture";
  EXPECT_FALSE(root->leaveui->onStage()) << "its trip to the background opened no resume face";
  EXPECT_FALSE(muted()) << "the network's interstitial does not mute";
  frames(80);
  interstitials().screen()->pressClose();
  frames(2);
  EXPECT_TRUE(traced("[ChartBoost] closed interstitial"));
  EXPECT_FALSE(root->chartBoostInterstitial);
  EXPECT_FALSE(muted());
  tap(find({"btnReplay"}));
  // The traces were not cleared, so this is a running total: one arrival at start and one through
  // Replay.
  EXPECT_EQ(tracedWith({"[rating] incremented"}).size(), 2u);
}

TEST_F(ServiceHooksTest, AClickIntoTheNetworksAdPassesTheGrownUpsCheckAndMutesTheSoundUntilThePlayerIsBack) {
  startSteps();
  interstitials().plan(AdOutcome::fill());
  API::eventListener().send(GameType::NEXT_GAME, 10, std::string("stay"));
  frames(30);
  ASSERT_TRUE(interstitials().screen());
  interstitials().screen()->pressInstall();
  frames(2);
  ASSERT_TRUE(AdultGate::current()) << "the install button asks for the grown-up's check";
  // The panel hangs on the ad's own node, so it belongs to the ad's screen and not to the game
  // beneath.
  EXPECT_EQ(AdultGate::current()->panel()->parent(), interstitials().screen()->node().get());
  EXPECT_FALSE(interstitials().screen()->onStorePage());
  EXPECT_FALSE(muted()) << "nothing left the game yet";
  answerAdultCheck(*stage, true, [this] { frames(1); });
  ASSERT_TRUE(interstitials().screen()->onStorePage());
  EXPECT_TRUE(root->chartboostMuteSound);
  EXPECT_TRUE(muted());
  frames(48);
  EXPECT_TRUE(muted()) << "away at the store";
  interstitials().screen()->pressBack();
  // Checked without running a frame: the return itself lifts the mute and clears the flag.
  EXPECT_FALSE(muted()) << "restored on the return";
  EXPECT_FALSE(root->chartboostMuteSound);
}

TEST_F(ServiceHooksTest, TheMoreGamesRequestHidesTheBanner) {
  startSteps();
  traces.clear();
  API::eventListener().send(GameType::MORE_GAME);
  // The whole list is compared, so a second toggle or the reverse order fails as well.
  EXPECT_EQ(tracedWith({"btnLinkHandler", "[AdMob] Toggle"}),
            (std::vector<std::string>{"btnLinkHandler called", "[AdMob] Toggle visibility."}));
}

TEST_F(ServiceHooksTest, WithoutAdSupportTheFlowGoesOnAtOnceAndTouchesNeitherTheFlagNorTheSound) {
  // Replaced before startSteps, because the start already decides whether to make the rating
  // prompt. As locals of the body, the three are gone before TearDown runs.
  platform::Use<platform::AdService> noAds(std::make_unique<platform::UnsupportedAdService>());
  platform::Use<platform::InterstitialNetwork> noNetwork(std::make_unique<platform::UnsupportedInterstitialNetwork>());
  platform::Use<platform::RatingService> noRating(std::make_unique<platform::UnsupportedRatingService>());
  startSteps();
  EXPECT_FALSE(root->ratingPrompt) << "made only where ads are supported";
  pressPlay();
  EXPECT_EQ(root->currentStep(), 1);
  EXPECT_FALSE(root->preloaderActive);
  API::eventListener().send(GameType::NEXT_GAME, 10, std::string("stay"));
  EXPECT_FALSE(root->chartBoostInterstitial);
  // The filter takes in the traces of all the services, so a single further line from one of them
  // fails the test.
  EXPECT_EQ(tracedWith({"[AdMob]", "[ads]", "[adnetwork]", "[rating]", "showing chartboost", "Chartboost"}),
            (std::vector<std::string>{"[AdMob] AdMob is not supported on this platform."}));
}

}  // namespace
}  // namespace game
