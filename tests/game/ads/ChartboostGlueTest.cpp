// Who mutes and who restores when another party's screen takes the device: the
// promotion client's clicks and the interstitial network's callbacks, on the real game.
#include "game/ads/ChartboostGlue.h"

#include <gtest/gtest.h>

#include "game/promo/GameInfo.h"
#include "game/promo/Quorvel.h"
#include "game/shell/LeaveUi.h"
#include "game/support/AdultCheckAnswer.h"
#include "game/support/GameWorld.h"
#include "game/webgame/common/BusEventListener.h"
#include "game/webgame/common/MusicController.h"
#include "game/webgame/type/GameType.h"
#include "platform/url/impl/TracingUrlOpener.h"
#include "runtime/input/Application.h"

namespace game {
namespace {

using runtime::Application;

class ChartboostGlueTest : public GameRun {
 protected:
  void SetUp() override {
    GameRun::SetUp();
    startSteps();
  }
  // A background volume of zero stands for the mute, so the tests see the effect on the music and
  // not just the flags.
  static bool muted() { return MusicController::getInstance().backgroundVolume() == 0; }
  // What the promotion client sends when the player leaves through one of its links.
  static void promotion(const char* event) {
    // The event goes through the client's own dispatcher, so it is the game's registered listeners
    // that answer and not a direct call into the glue.
    runtime::Event e(event);
    Quorvel::DISPACHER().dispatchEvent(e);
  }
  ChartboostGlue& glue() { return root->chartboostGlue(); }
};

TEST_F(ChartboostGlueTest, APromotionClickMutesTheSoundWithoutAResumeFaceUntilThePlayerIsBack) {
  for (const char* click : {Quorvel::BANNER_CLICKED, Quorvel::MOREAPPS_CLICKED}) {
    promotion(click);
    EXPECT_TRUE(muted()) << click;
    EXPECT_TRUE(root->QuorvelOutClick);
    EXPECT_TRUE(traced(std::string(" +[EVENT]:") + click));
    // The click has set chartBoostInterstitial, which keeps the resume face away for this one
    // trip. Leaving clears it, so the second click of the loop has to set it afresh.
    Application::instance().deactivate();  // the store takes the device
    EXPECT_FALSE(root->leaveui->onStage()) << click;
    EXPECT_FALSE(root->chartBoostInterstitial) << "the dialog used the flag up";
    Application::instance().activate();
    EXPECT_FALSE(muted()) << click;
    EXPECT_FALSE(root->QuorvelOutClick);
  }
}

TEST_F(ChartboostGlueTest, WithTheResumeFaceUpOnTheReturnTheSoundWaitsForItsTap) {
  promotion(Quorvel::BANNER_CLICKED);
  // Without this flag the trip to the background brings up the resume face. The return then clears
  // QuorvelOutClick but leaves the sound to the tap.
  root->chartBoostInterstitial = false;  // as a failed interstitial of the network clears it
  Application::instance().deactivate();
  ASSERT_TRUE(root->leaveui->resumeOn);
  Application::instance().activate();
  EXPECT_TRUE(muted());
  EXPECT_FALSE(root->QuorvelOutClick);
  tap(root->leaveui->getChildByName("resume_ui"));
  EXPECT_FALSE(muted());
}

TEST_F(ChartboostGlueTest, AStorePageThatCannotOpenGivesTheSoundBackAtOnce) {
  // The set of addresses that can be opened is empty, so every attempt to leave fails. It must be
  // in place before the click.
  platform::Use<platform::UrlOpener> nothing{std::make_unique<platform::TracingUrlOpener>(std::set<std::string>{})};
  GameInfo entry;
  entry.market_url = "market://details?id=com.studio.other";
  Quorvel::catalogueClicked(entry);
  answerAdultCheck(*stage, true, [this] { frames(1); });
  EXPECT_TRUE(traced(" +[EVENT]:moreAppsClicked"));
  EXPECT_TRUE(traced("[url] nothing opens https://play.google.com/store/apps/details?id=com.studio.other"));
  EXPECT_TRUE(traced(" +[EVENT]:storeNotOpened"));
  EXPECT_FALSE(muted()) << "nobody left: the sound is back without a trip to the background";
  EXPECT_FALSE(root->QuorvelOutClick);
  EXPECT_FALSE(root->chartBoostInterstitial) << "no other party's screen is coming";
  // Had the failed click left chartBoostInterstitial set, this unrelated trip would go without its
  // resume face.
  Application::instance().deactivate();
  EXPECT_TRUE(root->leaveui->resumeOn) << "the next trip to the background has its resume face";
}

TEST_F(ChartboostGlueTest, TheCatalogueClosedShowsTheBannerAgainAndRestoresOnlyAfterAClick) {
  traces.clear();
  promotion(Quorvel::MOREAPPS_DISMISSED);
  // A dismissal without a click before it leaves no sound line in the list: it toggles the banner
  // and restores nothing.
  EXPECT_EQ(tracedWith({" +[EVENT]", "[AdMob] Toggle", "[sound]"}),
            (std::vector<std::string>{" +[EVENT]:moreAppsDismissed", "[AdMob] Toggle visibility."}));
  promotion(Quorvel::MOREAPPS_CLICKED);
  promotion(Quorvel::MOREAPPS_DISMISSED);
  EXPECT_FALSE(muted());
  EXPECT_FALSE(root->QuorvelOutClick);
}

TEST_F(ChartboostGlueTest, AClickIntoTheNetworksAdIsRestoredOnceWhicheverComesFirst) {
  glue().chartboostClickedBck("Default", "");
  EXPECT_TRUE(muted());
  Application::instance().activate();
  EXPECT_FALSE(muted()) << "the next activation restores it";
  EXPECT_FALSE(root->chartboostMuteSound);
  // The mute now belongs to someone else and chartboostMuteSound is already cleared, so the close
  // callback must leave it alone. Restoring without that flag would undo another party's mute.
  root->activateSound(false);  // muted again by something else
  glue().chartboostClosedBck("Default", "");
  EXPECT_TRUE(muted()) << "closing afterwards finds nothing of its own to restore";

  root->activateSound(true);
  glue().moreAppsClickChartBoost("Default", "");
  EXPECT_TRUE(muted());
  glue().moreAppsDismissedChartBoost("Default", "");
  EXPECT_FALSE(muted());
}

TEST_F(ChartboostGlueTest, TheFinalStepsAdThatComesAfterReplayWaitsForTheNextFinalStep) {
  // The ad takes 20 seconds, long enough to be still on its way when the player replays and leaves
  // the final step.
  interstitials().plan(platform::AdOutcome::fill(20));  // a slow network
  API::eventListener().send(GameType::SKIP, 10);
  frames(40);
  ASSERT_EQ(root->mainClip()->currentFrame(), GameMain::kFinalFrame);
  EXPECT_TRUE(traced("showing chartboost"));
  tap(find({"btnReplay"}));
  frames(60);
  API::eventListener().send(GameType::SKIP, 2);  // on to the foam
  // With the 60 frames before it this makes 540, or 22.5 seconds, so the ad's answer arrives
  // during the foam step and has to be kept.
  frames(24 * 20);
  EXPECT_FALSE(interstitials().screen()) << "nothing is laid over the foam step";
  EXPECT_TRUE(traced("[adnetwork] interstitial kept for a later show"));
  EXPECT_TRUE(interstitials().cached());
  API::eventListener().send(GameType::SKIP, 10);
  frames(3);
  EXPECT_TRUE(interstitials().screen()) << "the kept ad comes at the next final step";
}

TEST_F(ChartboostGlueTest, WhileAnInterstitialIsUnderWayNoMuteOrRestoreTakesHold) {
  // The flag is set by hand to stand for an interstitial in progress. The click event still
  // arrives, but its mute has no effect.
  root->preloaderActive = true;
  promotion(Quorvel::BANNER_CLICKED);
  EXPECT_FALSE(muted());
  root->preloaderActive = false;
}

}  // namespace
}  // namespace game
