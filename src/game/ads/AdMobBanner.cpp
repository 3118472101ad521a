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

void AdMobAsV3::showAd(bool top, bool smartBanner, double destroyDelay, const std::string& bannerType) {
  if (!m_showAds) return;
  log(top ? "->display ad top left..." : "->display ad bottom center...");
  if (destroyDelay < 100) {
    log("->parameters is originally in millisecond, we multiplied by 1000 to make it in milliseconds.");
    destroyDelay *= 1000;
  }
  if (destroyDelay > 0) startDestroyTimer(destroyDelay);
  _bannerPosition = top ? "top" : "bottom";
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
    stopTimer();
    timer = std::make_shared<runtime::Timer>(delayMs, 1);
    m_timerListeners +=
        timer->addEventListener(TimerEvent::TIMER, Listener::method(this, &AdMobAsV3::timerHandlerEndDestroyBanner));
    m_timerListeners += timer->addEventListener(TimerEvent::TIMER_COMPLETE,
                                                Listener::method(this, &AdMobAsV3::timerHandlerEndDestroyBanner));
    timer->start();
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
  _bannerPosition = "";
  removeBand();
  send(DESTROY_BANNER);
  log("->ad destroyed");
}

void AdMobAsV3::refreshAd() {
  log("Refreshing banner ad.");
  ads().refreshBanner();
}

void AdMobAsV3::layBand(double bannerHeightPixels) {
  removeBand();
  const double m = _stageHeight / platform::Device::screenResolutionY();
  const double band = (bannerHeightPixels + SUB_BANNER_SPACE) * m;
  const double strip = _additionalHeight * m;
  const bool top = _bannerPosition == "top";
  const double bandY = top ? 0 : _stageHeight - band;
  const double stripY = top ? band : _stageHeight - band - strip;
  _subBanner = std::make_shared<runtime::Shape>();
  _subBanner->graphics().beginFill(_subBannerColor);
  _subBanner->graphics().drawRect(0, bandY, _stageWidth, band);
  _subBanner->graphics().endFill();
  _secondBanner = std::make_shared<runtime::Shape>();
  _secondBanner->graphics().beginFill(_additionalColor);
  _secondBanner->graphics().drawRect(0, stripY, _stageWidth, strip);
  _secondBanner->graphics().endFill();
  addBand();
}

void AdMobAsV3::addBand() {
  if (_subBanner) _stage->addChild(_subBanner);
  if (_secondBanner) _stage->addChild(_secondBanner);
}

void AdMobAsV3::removeBand() {
  if (_subBanner && _subBanner->parent()) _subBanner->removeFromParent();
  if (_secondBanner && _secondBanner->parent()) _secondBanner->removeFromParent();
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
    m_adIsVisible = !m_adIsVisible;
  }
}

}  // namespace game
