// The banner half of the ad controller: placing, destroying and hiding banners with
// their band and strip.
#include "game/ads/AdMobAsV3.h"
#include "platform/device/Device.h"
#include "runtime/display/Graphics.h"
#include "runtime/trace/Trace.h"

namespace game {

using platform::AdService;
using runtime::Event;
using runtime::Listener;
using runtime::TimerEvent;

namespace {

void log(const std::string& message) { runtime::trace("[AdMob] " + message); }

}  // namespace

void AdMobAsV3::showAdTopCenter(bool smartBanner, double destroyDelay, const std::string& bannerType) {
  showAd(true, smartBanner, destroyDelay, bannerType);
}

void AdMobAsV3::showAdBottomCenter(bool smartBanner, double destroyDelay, const std::string& bannerType) {
  showAd(false, smartBanner, destroyDelay, bannerType);
}

// With ads off it returns before anything is logged, timed or requested. smartBanner wins over
// bannerType, which is read only when smartBanner is false.
void AdMobAsV3::showAd(bool top, bool smartBanner, double destroyDelay, const std::string& bannerType) {
  if (!m_showAds) return;
  log(top ? "->display ad top left..." : "->display ad bottom center...");
  // A delay below 100 is taken as seconds and one of 100 or more as milliseconds: 5 becomes 5000,
  // while 2000 stays as it is. 0 stays 0 and starts no timer.
  if (destroyDelay < 100) {
    log("->parameters is originally in millisecond, we multiplied by 1000 to make it in milliseconds.");
    destroyDelay *= 1000;
  }
  if (destroyDelay > 0) startDestroyTimer(destroyDelay);
  // Set before the request, because layBand reads it to choose the edge.
  m_bannerPosition = top ? "top" : "bottom";
  const auto where = top ? AdService::Vertical::Top : AdService::Vertical::Bottom;
  platform::Status s;
  if (smartBanner) s = ads().showBanner(AdService::SMART_BANNER, where);
  else if (bannerType == AdService::IAB_LEADERBOARD || bannerType == AdService::BANNER)
    s = ads().showBanner(bannerType, where);
  if (!s) log("banner not requested: " + s.error);
}

void AdMobAsV3::startDestroyTimer(double delayMs) {
  if (delayMs > 999) {
    log("start, timerHandlerEndDestroyBannerStart function");
    // m_timer is a single slot, so the timer in it, whatever it was for, is stopped before being
    // replaced.
    stopTimer();
    m_timer = std::make_shared<runtime::Timer>(delayMs, 1);
    m_timerListeners +=
        m_timer->addEventListener(TimerEvent::TIMER, Listener::method(this, &AdMobAsV3::timerHandlerEndDestroyBanner));
    m_timerListeners += m_timer->addEventListener(TimerEvent::TIMER_COMPLETE,
                                                  Listener::method(this, &AdMobAsV3::timerHandlerEndDestroyBanner));
    m_timer->start();
    return;
  }
  destroyAd();
  log("failed starting timerHandlerEndDestroyBannerStart function because the delay is below 1 second");
}

void AdMobAsV3::timerHandlerEndDestroyBanner(Event&) {
  log("end, timerHandlerEndDestroyBanner function");
  send(TIMER_ENDED);
  destroyAd();
}

void AdMobAsV3::destroyAd() {
  log("Destroying ad.**");
  ads().destroyBanner();
  // Position and band go before DESTROY_BANNER is sent, so its listeners find bannerPosition()
  // empty and the band off the stage.
  m_bannerPosition = "";
  removeBand();
  send(DESTROY_BANNER);
  log("->ad destroyed");
}

void AdMobAsV3::refreshAd() {
  log("Refreshing banner ad.");
  ads().refreshBanner();
}

void AdMobAsV3::layBand(double bannerHeightPixels) {
  // The old shapes must leave the stage before their pointers are replaced, or removeBand could no
  // longer reach them.
  removeBand();
  // m turns screen pixels into stage units. With a stage 600 high on a 1200-pixel screen m is 0.5,
  // so a 100-pixel banner gives a band of (100 + 16) * 0.5 = 58 and a strip of 4. At the bottom
  // the band starts at 542 and the strip at 538; at the top they start at 0 and 58.
  const double m = m_stageHeight / platform::Device::screenResolutionY();
  const double band = (bannerHeightPixels + SUB_BANNER_SPACE) * m;
  const double strip = m_additionalHeight * m;
  const bool top = m_bannerPosition == "top";
  const double bandY = top ? 0 : m_stageHeight - band;
  const double stripY = top ? band : m_stageHeight - band - strip;
  m_subBanner = std::make_shared<runtime::Shape>();
  m_subBanner->graphics().beginFill(m_subBannerColor);
  m_subBanner->graphics().drawRect(0, bandY, m_stageWidth, band);
  m_subBanner->graphics().endFill();
  m_secondBanner = std::make_shared<runtime::Shape>();
  m_secondBanner->graphics().beginFill(m_additionalColor);
  m_secondBanner->graphics().drawRect(0, stripY, m_stageWidth, strip);
  m_secondBanner->graphics().endFill();
  addBand();
}

void AdMobAsV3::addBand() {
  if (m_subBanner) m_stage->addChild(m_subBanner);
  if (m_secondBanner) m_stage->addChild(m_secondBanner);
}

// Takes the shapes off the stage but keeps them, so that addBand can put the same ones back. The
// parent test lets it run again when they are already off.
void AdMobAsV3::removeBand() {
  if (m_subBanner && m_subBanner->parent()) m_subBanner->removeFromParent();
  if (m_secondBanner && m_secondBanner->parent()) m_secondBanner->removeFromParent();
}

void AdMobAsV3::setVisibility(bool visible) {
  log("Toggle visibility.");
  if (visible) addBand();
  else removeBand();
  if (auto s = ads().setBannerVisibility(visible); !s) {
    log("cant change visibility - do you have an ad loaded?");
    removeBand();
  }
  m_adIsVisible = visible;
}

void AdMobAsV3::toggleAdVisibility() {
  m_adIsVisible = !m_adIsVisible;
  log("Toggle visibility.");
  if (m_adIsVisible) addBand();
  else removeBand();
  if (auto s = ads().setBannerVisibility(m_adIsVisible); !s) {
    log("cant change visibility - do you have an ad loaded?");
    removeBand();
    // A refused change is flipped back, so the next toggle tries the same direction again.
    m_adIsVisible = !m_adIsVisible;
  }
}

}  // namespace game
