#include "game/shell/ServiceHooks.h"

#include <memory>
#include <vector>

#include "game/ads/AdMobAsV3.h"
#include "game/ads/HouseAdFeed.h"
#include "game/ads/RatingPrompt.h"
#include "game/promo/Quorvel.h"
#include "game/shell/GameMain.h"
#include "game/shell/LeaveUi.h"
#include "game/shell/PrivacySeam.h"
#include "platform/device/Device.h"
#include "platform/overlay/GrownUpWords.h"
#include "platform/settings/Settings.h"
#include "runtime/trace/Trace.h"

namespace game {

using runtime::Event;

namespace {

// The interstitial a flow hook waits for: the steps that asked go on together when the
// first of SCREEN_DISMISSED and FAILED_LOAD arrives.
struct InterstitialWait {
  std::weak_ptr<GameMain> root;
  std::vector<std::function<void()>> goOn;
  runtime::Connection dismissed, failed;
};

std::weak_ptr<InterstitialWait>& currentWait() {
  static std::weak_ptr<InterstitialWait> wait;
  return wait;
}

void startAds(GameMain& root) {
  auto* stage = root.stage();
  if (!stage) return;
  if (!root.adMob) {
    const auto& s = platform::Settings::instance();
    // Requests are child-directed unless the setting says otherwise: the players are
    // small children.
    root.adMob = AdMobAsV3::create(*stage, s.admobAndroidBanner, s.admobAndroidInterstitial, s.admobIosBanner,
                                   s.admobIosInterstitial, s.adsChildDirected != "off", false, true);
  } else if (root.adMob->isSupported()) {
    root.adMob->destroyAd();
  }
}

// The prompt's own texts, in the grown-up's language.
RatingPrompt::Options ratingOptions() {
  const auto& words = platform::GrownUpWords::current();
  RatingPrompt::Options options;
  options.title = words.rateTitle;
  options.message = words.rateMessage;
  options.labelRate = words.rateNow;
  options.askMeLater = words.rateLater;
  options.neverAskAgain = words.rateNever;
  return options;
}

void startRating(GameMain& root) {
  if (!root.adsSupported() || root.ratingPrompt) return;
  if (platform::Device::manufacturer().find("Android") != std::string::npos) {
    runtime::trace("[rating] android enabled");
    root.ratingPrompt = RatingPrompt::create(ratingOptions());
  } else {
    RatingPrompt::Options options = ratingOptions();
    options.appId = "";
    root.ratingPrompt = RatingPrompt::create(options);
    root.ratingPrompt->enableInlineStoreView();
  }
}

}  // namespace

void ServiceHooks::startServices(GameMain& root) {
  startAds(root);
  Quorvel::init(platform::Settings::instance().promoGameKey);
  root.chartboostGlue().listenPromotionClicks();
  startRating(root);
  root.chartboostGlue().startChartboost();
  if (root.adsSupported()) startHouseAdFeed();
}

void ServiceHooks::hidePrivacyViewer(GameMain&) { privacy::hide(); }

void ServiceHooks::startExitDialog(GameMain& root) {
  if (root.leaveui || !root.stage()) return;
  root.leaveui = LeaveUi::make(*root.stage(), root);
}

void ServiceHooks::onTitleFrame(GameMain& root) {
  if (root.adsSupported() && root.ratingPrompt) root.ratingPrompt->titleArrival();
  privacy::EUzone(root.mainClip(), 50);
}

void ServiceHooks::onFinalFrame(GameMain& root) { root.chartboostGlue().showChartboostInterstitial(); }

void ServiceHooks::beforePlay(std::function<void()> goOn) {
  privacy::hideBar();
  // From the first Play on, the child has started playing: interstitials may come. The
  // first Play itself goes straight to the cars unless the setting asks for an ad there.
  const bool first = !AdMobAsV3::playedOnce();
  AdMobAsV3::playStarted();
  if (first && platform::Settings::instance().firstPlayAd != "on") {
    if (GameMain::INS && GameMain::INS->adsSupported()) runtime::trace("[AdMob] no interstitial at the first Play");
    goOn();
    return;
  }
  interstitialHook(std::move(goOn));
}

void ServiceHooks::beforeNextOfFrontRinse(std::function<void()> goOn) { interstitialHook(std::move(goOn)); }

void ServiceHooks::interstitialHook(std::function<void()> goOn) {
  GameMain* root = GameMain::INS;
  if (!root || !root->adsSupported()) {
    goOn();
    return;
  }
  // A second request while one is under way waits for the same ad.
  if (auto wait = currentWait().lock()) {
    wait->goOn.push_back(std::move(goOn));
    return;
  }
  root->activateSound(false);
  root->preloaderActive = true;
  auto wait = std::make_shared<InterstitialWait>();
  wait->root = std::static_pointer_cast<GameMain>(root->shared_from_this());
  wait->goOn.push_back(std::move(goOn));
  currentWait() = wait;
  // The wait holds itself through its listeners until the first of the two events.
  auto end = [wait](Event&) {
    auto w = wait;  // the listener holding the capture goes with the disconnection
    if (!w->dismissed.connected()) return;
    w->dismissed.disconnect();
    w->failed.disconnect();
    if (currentWait().lock() == w) currentWait().reset();
    auto steps = std::move(w->goOn);
    if (auto r = w->root.lock()) {
      r->preloaderActive = false;
      r->activateSound(true);
    }
    for (auto& step : steps) step();
  };
  auto ad = root->adMob;
  wait->dismissed = ad->on(AdMobAsV3::SCREEN_DISMISSED, end);
  wait->failed = ad->on(AdMobAsV3::FAILED_LOAD, end);
  ad->showInterstitialAd(true);
}

void ServiceHooks::moreGames(GameMain& root, Event* event) {
  runtime::trace("btnLinkHandler called");
  if (event) event->stopPropagation();
  root.setAdBannerVisible(false);
  Quorvel::showMoreGamesApp(root.self());
}

}  // namespace game
