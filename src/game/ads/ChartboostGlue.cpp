/*
 * Turns the callbacks of the interstitial network and the promotion client's events into sound
 * changes and flags on the root clip. startChartboost registers one callback, for the end of the
 * network's initialization; that one stores the network on the root clip and registers the rest. A
 * click mutes the sound and raises a flag, and the matching close, dismissal or return to the
 * foreground restores the sound only if that flag is still up. The two parties have separate
 * flags, chartboostMuteSound and QuorvelOutClick, so settling one click leaves the other's
 * pending.
 */
#include "game/ads/ChartboostGlue.h"

#include "game/promo/Quorvel.h"
#include "game/shell/GameMain.h"
#include "game/shell/LeaveUi.h"
#include "platform/adnetwork/InterstitialNetwork.h"
#include "platform/settings/Settings.h"
#include "runtime/input/Application.h"
#include "runtime/trace/Trace.h"

namespace game {

using platform::InterstitialNetwork;
using runtime::Event;
using runtime::Listener;
using Delegate = InterstitialNetwork::Delegate;

namespace {

// Stand in for the iOS id and signature, which this game does not have.
constexpr const char* kIosAppId = "IOS_APP_ID";
constexpr const char* kIosAppSignature = "IOS_APP_SIGNATURE";

}  // namespace

// The two activation listeners sit on the application singleton and capture this. A click whose
// return has not come yet leaves one connected, and it must not fire into a destroyed glue.
ChartboostGlue::~ChartboostGlue() {
  m_chartboostActivate.disconnect();
  m_quorvelActivate.disconnect();
}

std::function<void(const std::string&, const std::string&)> ChartboostGlue::bind(Handler handler) {
  // The callback holds the token weakly: a shared copy inside it would keep the token alive after
  // the glue and the expiry test would never fail.
  std::weak_ptr<int> life = m_life;
  return [this, life, handler](const std::string& l, const std::string& e) {
    if (!life.expired()) (this->*handler)(l, e);
  };
}

void ChartboostGlue::listenPromotionClicks() {
  constexpr int kPriority = 10;
  auto& promo = Quorvel::DISPACHER();
  m_listeners += promo.on(
      Quorvel::MOREAPPS_CLICKED, [this](Event& e) { quorvelMoreAppsClicked(e); }, false, kPriority);
  m_listeners += promo.on(
      Quorvel::MOREAPPS_DISMISSED, [this](Event& e) { quorvelMoreAppsDismissed(e); }, false, kPriority);
  m_listeners += promo.on(
      Quorvel::BANNER_CLICKED, [this](Event& e) { quorvelBannerClicked(e); }, false, kPriority);
  m_listeners += promo.on(
      Quorvel::STORE_NOT_OPENED, [this](Event& e) { quorvelStoreNotOpened(e); }, false, kPriority);
  m_root.QuorvelOutClick = false;
}

void ChartboostGlue::startChartboost() {
  m_root.chartboostMuteSound = false;
  m_root.chartBoostInterstitial = false;
  auto& network = InterstitialNetwork::instance();
  auto* stage = m_root.stage();
  // Without a stage, or on another platform, it leaves with both flags cleared and no callback
  // registered.
  if (!stage || !(network.isAndroid() || network.isIos())) return;
  const auto& settings = platform::Settings::instance();
  // Any value but the exact "off" counts as child-directed, an empty one included. It is set
  // before the network starts.
  network.setChildDirected(settings.adsChildDirected != "off");
  if (network.isAndroid()) network.start(*stage, settings.chartboostAppId, settings.chartboostAppSignature);
  else network.start(*stage, kIosAppId, kIosAppSignature);
  network.on(Delegate::DidInitialize, bind(&ChartboostGlue::initChartboostListeners));
  // The final step's interstitial comes while the final step stands, or waits for the next:
  // one that comes after Replay is never laid over play.
  std::weak_ptr<int> life = m_life;
  // The life test comes first because m_root is reached through this. A missing main clip also
  // refuses the ad.
  network.setShouldDisplay([this, life](const std::string&) {
    if (life.expired()) return false;
    const auto& main = m_root.mainClip();
    return main && main->currentFrame() == GameMain::kFinalFrame;
  });
}

void ChartboostGlue::initChartboostListeners(const std::string&, const std::string&) {
  runtime::trace("Chartboost initialized");
  auto& network = InterstitialNetwork::instance();
  // showChartboostInterstitial tests this pointer before it asks for an ad, so ads can be
  // requested once it is set here.
  m_root.chartBoost = &network;
  network.cacheInterstitial(InterstitialNetwork::DEFAULT_LOCATION);
  network.setAutoCacheAds(true);
  network.on(Delegate::MoreAppsClosed, bind(&ChartboostGlue::moreAppsClosedChartBoost));
  network.on(Delegate::MoreAppsDismissed, bind(&ChartboostGlue::moreAppsDismissedChartBoost));
  network.on(Delegate::MoreAppsClicked, bind(&ChartboostGlue::moreAppsClickChartBoost));
  network.on(Delegate::MoreAppsFailed, bind(&ChartboostGlue::moreAppsFailedChartBoost));
  network.on(Delegate::InterstitialDismissed, bind(&ChartboostGlue::chartboostDismissedBck));
  network.on(Delegate::InterstitialClosed, bind(&ChartboostGlue::chartboostClosedBck));
  network.on(Delegate::InterstitialClicked, bind(&ChartboostGlue::chartboostClickedBck));
  network.on(Delegate::InterstitialFailed, bind(&ChartboostGlue::chartboostFailedBck));
  network.on(Delegate::InterstitialCached, bind(&ChartboostGlue::chartboostDidCacheInterstitial));
}

// The flag makes this a single restore per click. When both the close and the return to the
// foreground follow a click, the first turns the sound on and the second finds the flag down. An
// ad closed without a click leaves the sound as it was.
void ChartboostGlue::restoreIfMuted() {
  if (!m_root.chartboostMuteSound) return;
  m_root.activateSound(true);
  m_root.chartboostMuteSound = false;
}

void ChartboostGlue::muteForClick() {
  m_root.activateSound(false);
  m_root.chartboostMuteSound = true;
}

// Leaves any mute in place, unlike chartboostClosedBck; after a click the sound waits for the
// close or the return to the foreground.
void ChartboostGlue::chartboostDismissedBck(const std::string&, const std::string&) {
  runtime::trace("[ChartBoost] dismissed interstitial");
  m_root.chartBoostInterstitial = false;
}

void ChartboostGlue::chartboostClosedBck(const std::string&, const std::string&) {
  runtime::trace("[ChartBoost] closed interstitial");
  m_root.chartBoostInterstitial = false;
  restoreIfMuted();
}

void ChartboostGlue::chartboostClickedBck(const std::string&, const std::string&) {
  runtime::trace("[ChartBoost] clicked interstitial");
  muteForClick();
  m_chartboostActivate = runtime::Application::instance().addEventListener(
      Event::ACTIVATE, Listener([this](Event& e) { chartboostOnActivate(e); }, this, 1));
}

void ChartboostGlue::chartboostOnActivate(Event&) {
  // Disconnected first, so that one click answers to one activation and later returns do not come
  // here.
  m_chartboostActivate.disconnect();
  restoreIfMuted();
}

// Lowers the flag that showChartboostInterstitial raised in advance, since no ad screen is coming.
void ChartboostGlue::chartboostFailedBck(const std::string&, const std::string&) {
  runtime::trace("[ChartBoost] failed interstitial");
  m_root.chartBoostInterstitial = false;
}

void ChartboostGlue::chartboostDidCacheInterstitial(const std::string&, const std::string&) {
  runtime::trace("[ChartBoost] Interstitial cached");
}

void ChartboostGlue::moreAppsClosedChartBoost(const std::string&, const std::string&) {
  runtime::trace("[ChartBoost] closed more apps");
  restoreIfMuted();
  m_root.chartBoostInterstitial = false;
  // The page just used is cached again for the next request.
  InterstitialNetwork::instance().cacheMoreApps(InterstitialNetwork::DEFAULT_LOCATION);
}

void ChartboostGlue::moreAppsDismissedChartBoost(const std::string&, const std::string&) {
  runtime::trace("[ChartBoost] dismissed more apps");
  restoreIfMuted();
  m_root.chartBoostInterstitial = false;
  InterstitialNetwork::instance().cacheMoreApps(InterstitialNetwork::DEFAULT_LOCATION);
}

// Sets no activation listener, unlike an interstitial click: the sound comes back when the page
// reports that it was closed or dismissed.
void ChartboostGlue::moreAppsClickChartBoost(const std::string&, const std::string&) {
  runtime::trace("[ChartBoost] app listing clicked on more apps");
  muteForClick();
}

void ChartboostGlue::moreAppsFailedChartBoost(const std::string&, const std::string&) {
  runtime::trace("[ChartBoost] failed more apps");
  m_root.chartBoostInterstitial = false;
}

void ChartboostGlue::showChartboostInterstitial() {
  if (!m_root.adsSupported()) return;
  runtime::trace("showing chartboost");
  // Raised before the request, so that a failure reported even during the call can lower it and is
  // not overwritten afterwards.
  m_root.chartBoostInterstitial = true;
  m_root.setAdBannerVisible(false);
  if (m_root.chartBoost) m_root.chartBoost->showInterstitial(InterstitialNetwork::DEFAULT_LOCATION);
}

// Shared by both kinds of promotion click. The mute is recorded in QuorvelOutClick rather than
// through muteForClick, so restoreIfMuted does not undo it.
void ChartboostGlue::promotionClick(Event& e) {
  runtime::trace(" +[EVENT]:" + e.type());
  m_root.QuorvelOutClick = true;
  m_root.activateSound(false);
  m_root.chartBoostInterstitial = true;
  m_quorvelActivate = runtime::Application::instance().addEventListener(
      Event::ACTIVATE, Listener([this](Event& ev) { quorvelOnActivate(ev); }, this, 2));
}

void ChartboostGlue::quorvelMoreAppsClicked(Event& e) { promotionClick(e); }
void ChartboostGlue::quorvelBannerClicked(Event& e) { promotionClick(e); }

void ChartboostGlue::quorvelOnActivate(Event&) { restoreAfterPromotion(); }

void ChartboostGlue::restoreAfterPromotion() {
  // Dropped before the flag test, so the listener goes even when quorvelMoreAppsDismissed has
  // already settled the click.
  m_quorvelActivate.disconnect();
  if (!m_root.QuorvelOutClick) return;
  // While the exit dialog has resumeOn set the sound stays off, yet the click still counts as
  // settled and a later activation will not turn the sound on.
  if (!(m_root.leaveui && m_root.leaveui->resumeOn)) m_root.activateSound(true);
  m_root.QuorvelOutClick = false;
}

void ChartboostGlue::quorvelStoreNotOpened(Event& e) {
  // The click muted for a store that never came: nobody is away, so the sound is back at
  // once and no screen of another party is expected.
  runtime::trace(" +[EVENT]:" + e.type());
  m_root.chartBoostInterstitial = false;
  restoreAfterPromotion();
}

// The activation listener may still be connected after this; when it fires it finds
// QuorvelOutClick down and only disconnects itself. The banner is shown again whether or not a
// click was pending.
void ChartboostGlue::quorvelMoreAppsDismissed(Event& e) {
  runtime::trace(" +[EVENT]:" + e.type());
  if (m_root.QuorvelOutClick) {
    m_root.activateSound(true);
    m_root.QuorvelOutClick = false;
  }
  m_root.setAdBannerVisible(true);
}

}  // namespace game
