/*
 * Runs full-screen ads on top of the shared ad service: it asks for them, waits for them, shows
 * them and covers the stage around them. A load request may start a wait timer, whose ticks show
 * the ad once it is ready; showing with the overlay instead counts frames first and then tries.
 * Results go out as events such as FAILED_LOAD and TIMER_ENDED. m_showAds holds everything back
 * while the program is in the background, and m_interstitialOnItsWay remembers a request still
 * unanswered. The count of ads and the Play flag are static, so they span instances.
 */
#include "game/ads/AdMobAsV3.h"

#include <cmath>
#include <typeinfo>

#include "platform/devicecaps/DeviceCapabilities.h"
#include "runtime/clips/ClipLibrary.h"
#include "runtime/display/Graphics.h"
#include "runtime/input/Application.h"
#include "runtime/text/TextField.h"
#include "runtime/time/Clock.h"
#include "runtime/trace/Trace.h"
#include "runtime/tween/Tween.h"

namespace game {

using platform::AdServiceEvent;
using runtime::Event;
using runtime::Listener;
using runtime::TimerEvent;
using runtime::TweenProp;
using runtime::Tweens;

// Counts towards interstialShowedUpMax for the whole run, across instances, until resetRun.
int AdMobAsV3::interstialShowedUp = 0;

namespace {

// Packs a delay and a completion callback. Callbacks given here capture a weak pointer, so a tween
// that ends after the object is gone does nothing.
runtime::TweenOptions after(double delay, std::function<void()> then) {
  runtime::TweenOptions o;
  o.delay = delay;
  o.onComplete = std::move(then);
  return o;
}

void log(const std::string& message) { runtime::trace("[AdMob] " + message); }

double now() { return runtime::Clock::instance().now(); }

// The rectangle as the service's trace shows it.
std::string rectText(const runtime::Rect& r) {
  // std::to_string writes six decimals, so trailing zeros go first and then a bare point: 320
  // becomes "320.000000", "320." and at last "320", while 50.5 stays "50.5".
  auto n = [](double v) {
    std::string s = std::to_string(v);
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
  };
  return "(x=" + n(r.x) + ", y=" + n(r.y) + ", w=" + n(r.width) + ", h=" + n(r.height) + ")";
}

// Takes a node off its parent; a node that is on none is left as it is.
bool takeOff(const runtime::NodePtr& node) {
  // The result tells whether there was something to take off; removeTransitionRec uses it for its
  // trace.
  if (!node || !node->parent()) return false;
  node->removeFromParent();
  return true;
}

}  // namespace

std::shared_ptr<AdMobAsV3> AdMobAsV3::create(runtime::Stage& stage, const std::string& androidBannerId,
                                             const std::string& androidInterstitialId, const std::string& iosBannerId,
                                             const std::string& iosInterstitialId, bool childDirected, bool testMode,
                                             bool preloadInterstitial) {
  // The object belongs to a shared_ptr before construct runs, because weak_from_this works only
  // then. The ids and the preload flag are also set first, since construct may already ask for an
  // ad.
  std::shared_ptr<AdMobAsV3> c(new AdMobAsV3());
  c->m_androidInterstitialId = androidInterstitialId;
  c->m_iosInterstitialId = iosInterstitialId;
  c->m_preloadInterstitial = preloadInterstitial;
  c->construct(stage, androidBannerId, iosBannerId, childDirected, testMode);
  return c;
}

AdMobAsV3::~AdMobAsV3() {
  stopTimer();
  m_loadingUpdate.disconnect();
  for (const auto& node : {runtime::NodePtr(m_loadingMc), runtime::NodePtr(m_transitionRec),
                           runtime::NodePtr(m_subBanner), runtime::NodePtr(m_secondBanner)}) {
    // The overlay, the black rectangle and the banners may never have been made. Tweens are
    // stopped before the node leaves the stage, so none goes on animating it.
    if (!node) continue;
    Tweens::killTweensOf(node.get());
    takeOff(node);
  }
}

// Clears the static state only; a living instance keeps its timer, overlay and listeners.
void AdMobAsV3::resetRun() {
  interstialShowedUp = 0;
  s_isInit = false;
  s_played = false;
}

platform::AdService& AdMobAsV3::ads() { return platform::AdService::instance(); }

void AdMobAsV3::send(const char* type) {
  Event e(type);
  dispatchEvent(e);
}

void AdMobAsV3::construct(runtime::Stage& stage, const std::string& androidBannerId, const std::string& iosBannerId,
                          bool childDirected, bool testMode) {
  m_stage = &stage;
  m_stageWidth = stage.stageWidth();
  m_stageHeight = stage.stageHeight();
  s_isInit = true;
  platform::DeviceCapabilities::instance().init(stage);
  m_adIsVisible = true;
  auto& service = ads();
  // Without a supported service, construct ends here: no listeners are attached, neither the
  // service's nor the application's, but the stage and its size are already stored.
  if (!service.isSupported()) {
    log("AdMob is not supported on this platform.");
    return;
  }
  log("initializing AdMob...");
  if (auto s = service.init(androidBannerId, iosBannerId); !s) log("init failed: " + s.error);
  log("AdMob Initialized!");
  // The listeners are attached before the preload below, so an answer that comes during the
  // request itself is heard.
  m_serviceListeners += service.addEventListener(AdServiceEvent::FAILED_TO_RECEIVE_AD,
                                                 Listener::method(this, &AdMobAsV3::onFailedToReceive));
  m_serviceListeners +=
      service.addEventListener(AdServiceEvent::RECEIVED_AD, Listener::method(this, &AdMobAsV3::onReceived));
  m_serviceListeners +=
      service.addEventListener(AdServiceEvent::SCREEN_PRESENTED, Listener::method(this, &AdMobAsV3::onScreenPresented));
  m_serviceListeners +=
      service.addEventListener(AdServiceEvent::SCREEN_DISMISSED, Listener::method(this, &AdMobAsV3::onScreenDismissed));
  m_serviceListeners += service.addEventListener(AdServiceEvent::LEAVE_APPLICATION,
                                                 Listener::method(this, &AdMobAsV3::onLeaveApplication));
  // Set before the preload, so that the first request is already made under these settings.
  service.setChildDirected(childDirected);
  if (testMode) service.enableTestDevices(service.currentTestDeviceIds());
  if (m_preloadInterstitial) {
    log("preloading interstitial");
    loadInterstitialAd(false, 0, true);
  }
  auto& app = runtime::Application::instance();
  m_serviceListeners += app.addEventListener(Event::DEACTIVATE, Listener::method(this, &AdMobAsV3::onDeactivate));
  m_serviceListeners += app.addEventListener(Event::EXITING, Listener::method(this, &AdMobAsV3::onExiting));
  m_serviceListeners += app.addEventListener(Event::ACTIVATE, Listener::method(this, &AdMobAsV3::onActivate));
}

bool AdMobAsV3::isSupported() const { return ads().isSupported(); }
bool AdMobAsV3::isTablet() const { return platform::DeviceCapabilities::instance().isTablet(); }
double AdMobAsV3::getScreenInche() const { return platform::DeviceCapabilities::instance().screenInches(); }

// --- Lifecycle -------------------------------------------------------------------------

void AdMobAsV3::onDeactivate(Event&) {
  log("onDeactivate AdMob");
  // m_showAds stops loading and showing. m_deactivateMode tells a pause from an exit: it freezes
  // the overlay's count and lets the wait timer run longer.
  m_showAds = false;
  m_deactivateMode = true;
}

void AdMobAsV3::onExiting(Event&) {
  log("onExiting AdMob");
  m_showAds = false;
}

void AdMobAsV3::onActivate(Event&) {
  log("onActivate AdMob");
  // Starts the quiet time that mayShowNow checks, so no ad comes up right after the player
  // returns.
  m_timerLastActivate = now();
  m_showAds = true;
  m_deactivateMode = false;
  // A wait that was running when the program went to the background is not resumed: it ends here,
  // and the listeners get the same two events as after a timeout.
  if (m_timer && m_timer->running() && m_timerIsWait) {
    stopTimer();
    send(FAILED_LOAD);
    send(TIMER_ENDED);
  }
}

// --- Interstitials ---------------------------------------------------------------------

void AdMobAsV3::loadInterstitialAd(bool autoDisplay, int maxDelaySecond, bool preload) {
  // In the background the request is dropped without an event.
  if (!m_showAds) return;
  // The limit is tested when an ad is asked for, whichever of the three ways below is used.
  if (interstialShowedUp >= interstialShowedUpMax) {
    log("reached Maximum Interstitial Limit");
    send(FAILED_LOAD);
    return;
  }
  auto& service = ads();
  if (autoDisplay) {
    if (!s_played) {
      // No ad may come up on its own before the child has pressed Play.
      log("no interstitial before the first Play");
      send(FAILED_LOAD);
      return;
    }
    if (auto s = service.loadInterstitial(m_androidInterstitialId, true, m_iosInterstitialId); !s) {
      send(FAILED_LOAD);
      return;
    }
    // The service shows this ad by itself, without passing through showNow, so it is counted as
    // soon as the request is accepted.
    ++interstialShowedUp;
    m_interstitialOnItsWay = true;
    return;
  }
  if (preload) {
    if (auto s = service.loadInterstitial(m_androidInterstitialId, false, m_iosInterstitialId); !s) {
      send(FAILED_LOAD);
      return;
    }
    // If the service answered within the call, the ad is ready and nothing is pending any more.
    if (!service.isInterstitialReady()) m_interstitialOnItsWay = true;
    return;
  }
  if (!service.isInterstitialReady()) {
    if (auto s = service.loadInterstitial(m_androidInterstitialId, false, m_iosInterstitialId); !s) {
      send(FAILED_LOAD);
      return;
    }
    m_interstitialOnItsWay = true;
    // One tick a second, so the repeat count is the wait in seconds: with maxDelaySecond 5 the ad
    // is looked for after 1, 2, 3, 4 and 5 seconds, and an ad ready at the third look is shown
    // then.
    startWaitTimer(1000, maxDelaySecond);
  } else {
    log("interstitial ready");
    // An ad that is ready still comes up through onWaitTick, after a single tick of three seconds.
    startWaitTimer(3000, 1);
  }
}

void AdMobAsV3::startWaitTimer(double delayMs, int repeat) {
  // Only one wait runs at a time; a new one replaces the old without sending its events.
  stopTimer();
  m_timer = std::make_shared<runtime::Timer>(delayMs, repeat);
  m_timerIsWait = true;
  m_timerListeners += m_timer->addEventListener(TimerEvent::TIMER, Listener::method(this, &AdMobAsV3::onWaitTick));
  m_timerListeners +=
      m_timer->addEventListener(TimerEvent::TIMER_COMPLETE, Listener::method(this, &AdMobAsV3::onWaitComplete));
  m_timer->start();
}

void AdMobAsV3::onWaitTick(Event&) {
  if (ads().isInterstitialReady() && m_showAds) {
    // Stopped before showing, so onWaitComplete cannot report a failure for an ad that is being
    // shown. m_timer is null from here on.
    stopTimer();
    showInterstitialAd(false);
    log("timer interstitial stopped");
  } else if (!m_showAds && m_deactivateMode) {
    log("timer is extended");
    // Each tick spent in the background adds one to the count, so that time does not use up the
    // wait: a limit of 5 with two such ticks becomes 7. A count of 0 is left alone, as adding one
    // would turn it into a limit of a single tick.
    if (m_timer->repeatCount() > 0) m_timer->setRepeatCount(m_timer->repeatCount() + 1);
  } else {
    log("timer interstitial not ready");
  }
}

void AdMobAsV3::onWaitComplete(Event&) {
  stopTimer();
  // Reached when the ticks ran out with no ad shown. FAILED_LOAD goes out before TIMER_ENDED, the
  // order used wherever both are sent.
  send(FAILED_LOAD);
  send(TIMER_ENDED);
  log("timer interstitial ended");
}

void AdMobAsV3::stopTimer() {
  // Listeners go first, so stopping the timer cannot call back into this object. Calling this with
  // no timer is harmless, and the destructor and startWaitTimer rely on that.
  m_timerListeners.disconnectAll();
  if (m_timer) m_timer->stop();
  m_timer.reset();
  m_timerIsWait = false;
}

bool AdMobAsV3::isInterstitialReady() {
  // In the background the answer is no, without asking the service.
  if (!m_showAds) return false;
  const bool ready = ads().isInterstitialReady();
  log(ready ? "pending interstitial ready!" : "pending interstitial not ready!");
  return ready;
}

bool AdMobAsV3::mayShowNow() const {
  // Four conditions must hold together: Play was pressed, an ad is ready, the program is in the
  // foreground, and more than ACTIVATE_TIME_DELAY has passed since it last came back.
  return s_played && ads().isInterstitialReady() && m_showAds && now() - m_timerLastActivate > ACTIVATE_TIME_DELAY;
}

void AdMobAsV3::showNow() {
  if (auto s = ads().showPendingInterstitial(); !s) {
    log("interstitial not shown: " + s.error);
    send(FAILED_LOAD);
    return;
  }
  // Counted only once the service has accepted the showing; a refusal leaves the limit untouched.
  ++interstialShowedUp;
}

void AdMobAsV3::showInterstitialAd(bool displayLoadMc) {
  if (!m_showAds) {
    // In the background nothing is shown; the one waiting still learns so.
    log("no interstitial while the game is in the background");
    send(FAILED_LOAD);
    return;
  }
  log("pending interstitial showed!");
  // Without the overlay there is no waiting: the ad is shown in this call or FAILED_LOAD is sent.
  if (!displayLoadMc) {
    if (mayShowNow()) {
      showNow();
    } else {
      log("interstitial not ready or loadinterstitial was set autodisplay to true");
      send(FAILED_LOAD);
    }
    return;
  }
  if (!ads().isInterstitialReady() && !m_interstitialOnItsWay) {
    // Nothing ready and nothing on its way: no overlay to wait behind.
    log("interstitial not ready or loadinterstitial was set autodisplay to true");
    send(FAILED_LOAD);
    send(TIMER_ENDED);
    return;
  }
  // Drops an earlier overlay with its frame listener and tweens, so two never count side by side.
  removeOverlay();
  m_loadingMc = runtime::ClipLibrary::instance().createClip("Loading");
  // If the art has no "Loading" clip, an empty one stands in: nothing is seen, but the frame count
  // below still runs.
  if (!m_loadingMc) m_loadingMc = std::make_shared<runtime::MovieClip>();
  m_loadingMc->setX(0);
  m_loadingMc->setY(0);
  m_loadingMc->setWidth(m_stage->stageWidth());
  m_loadingMc->setHeight(m_stage->stageHeight());
  m_loadingMc->setName(kOverlayName);
  m_stage->addChild(m_loadingMc);
  m_frameLoaded = 0;
  m_percentage = 0;
  if (auto bar =
          std::dynamic_pointer_cast<runtime::DisplayObjectContainer>(m_loadingMc->getChildByName("progress_bar")))
    if (auto fill = bar->getChildByName("bar")) fill->setScaleX(0);
  m_loadingUpdate =
      m_loadingMc->addEventListener(Event::ENTER_FRAME, Listener::method(this, &AdMobAsV3::showLoadingCallBack));
}

void AdMobAsV3::showLoadingCallBack(Event&) {
  try {
    // The bar fills over three seconds' worth of frames: at 30 frames a second the total is 90, so
    // frame 45 gives 0.5. Frames in the background are not counted.
    const double total = m_stage->frameRate() * 3;
    if (!m_deactivateMode) m_frameLoaded += 1;
    m_percentage = m_frameLoaded / total;
    auto bar = std::dynamic_pointer_cast<runtime::DisplayObjectContainer>(m_loadingMc->getChildByName("progress_bar"));
    auto fill = bar ? bar->getChildByName("bar") : nullptr;
    if (fill) fill->setScaleX(std::min(1.0, m_percentage));
  } catch (const std::exception&) {
    log("showLoadingCallBack error");
  }
  // Goes on only at a full 100 percent; until then each frame ends here. The listener is then cut,
  // so the attempt to show is made once.
  if (std::floor(m_percentage * 100) < 100) return;
  m_loadingUpdate.disconnect();
  if (mayShowNow()) {
    showNow();
    return;
  }
  log("interstitial not ready or loadinterstitial was set autodisplay to true");
  send(FAILED_LOAD);
  send(TIMER_ENDED);
  // The overlay fades after the failure was reported, and closeMcLoading takes it away at the end
  // of the fade.
  if (overlayOnStage()) {
    std::weak_ptr<AdMobAsV3> weak = weak_from_this();
    Tweens::to(m_loadingMc, 2, {{TweenProp::Alpha, 0}}, after(0.5, [weak] {
                 if (auto self = weak.lock()) self->closeMcLoading();
               }));
  }
}

// Holding the overlay is not enough: it may have been taken off the stage while m_loadingMc still
// points to it.
bool AdMobAsV3::overlayOnStage() const { return m_loadingMc && m_loadingMc->onStage(); }

void AdMobAsV3::removeOverlay() {
  m_loadingUpdate.disconnect();
  if (m_loadingMc) {
    Tweens::killTweensOf(m_loadingMc.get());
    takeOff(m_loadingMc);
  }
  // With the pointer cleared, overlayOnStage answers false and onScreenDismissed takes its path
  // without an overlay.
  m_loadingMc.reset();
}

void AdMobAsV3::closeMcLoading() {
  log("closeMcLoading");
  std::weak_ptr<AdMobAsV3> weak = weak_from_this();
  Tweens::to(m_transitionRec, 1.5, {{TweenProp::Alpha, 0}}, after(0, [weak] {
               if (auto self = weak.lock()) self->removeTransitionRec();
             }));
  // The overlay goes at once, while the black rectangle is still fading.
  if (overlayOnStage()) removeOverlay();
}

void AdMobAsV3::removeTransitionRec() {
  if (!takeOff(m_transitionRec)) log("transitionRec doesnt exist");
}

// --- The service's events --------------------------------------------------------------

void AdMobAsV3::onScreenPresented(Event&) {
  log("Screen Presented.");
  send(SCREEN_PRESENTED);
  log("adding black transition scene");
  // An old fade must be stopped before the new rectangle is stored: its callback takes off
  // whatever m_transitionRec holds at that moment, which would be the new one.
  Tweens::killTweensOf(m_transitionRec.get());
  takeOff(m_transitionRec);
  m_transitionRec = std::make_shared<runtime::Shape>();
  m_transitionRec->graphics().beginFill(0x000000);
  m_transitionRec->graphics().drawRect(0, 0, m_stage->stageWidth(), m_stage->stageHeight());
  m_transitionRec->graphics().endFill();
  m_stage->addChild(m_transitionRec);
  if (!overlayOnStage()) return;
  // Plain texts and clips of the overlay go; parts with classes of their own stay.
  for (const auto& child : *m_loadingMc->children()) {
    const runtime::DisplayObject& node = *child;
    // typeid through the reference gives the exact class of the child, so a class derived from
    // MovieClip does not match and stays visible. A dynamic_cast would hide those too.
    const auto& type = typeid(node);
    if (type == typeid(runtime::TextField) || type == typeid(runtime::MovieClip)) child->setVisible(false);
  }
}

void AdMobAsV3::onScreenDismissed(Event&) {
  log("Screen Dismissed.");
  send(SCREEN_DISMISSED);
  if (m_preloadInterstitial) {
    // loadInterstitialAd does nothing while m_showAds is false, so the flag is raised before the
    // next ad is asked for.
    m_showAds = true;
    log("preloading next interstitial");
    loadInterstitialAd(false, 0, true);
  }
  std::weak_ptr<AdMobAsV3> weak = weak_from_this();
  if (m_loadingMc && overlayOnStage()) {
    // With an overlay the fades follow each other: the overlay first, then the black rectangle
    // from closeMcLoading. Without one, the rectangle fades by itself after a short delay.
    Tweens::to(m_loadingMc, 0.5, {{TweenProp::Alpha, 0}}, after(0, [weak] {
                 if (auto self = weak.lock()) self->closeMcLoading();
               }));
  } else if (!m_loadingMc) {
    Tweens::to(m_transitionRec, 1.5, {{TweenProp::Alpha, 0}}, after(0.5, [weak] {
                 if (auto self = weak.lock()) self->removeTransitionRec();
               }));
  }
}

void AdMobAsV3::onLeaveApplication(Event&) {
  log("Leave Application.");
  send(LEAVE_APPLICATION);
  if (m_preloadInterstitial) {
    log("preloading next interstitial");
    loadInterstitialAd(false, 0, true);
  }
}

void AdMobAsV3::onFailedToReceive(Event& e) {
  auto* ev = e.as<AdServiceEvent>();
  // Only a failed interstitial clears the flag; a failed banner says nothing about a full-screen
  // ad still loading.
  if (ev && ev->interstitial) m_interstitialOnItsWay = false;
  log("ERROR receiving ad, reason: '" + (ev ? ev->reason : std::string()) + "'");
  send(FAILED_LOAD);
  if (overlayOnStage()) removeOverlay();
}

void AdMobAsV3::onReceived(Event& e) {
  auto* ev = e.as<AdServiceEvent>();
  if (!ev) return;
  log("Dimensions: " + rectText(ev->rect));
  if (ev->interstitial) {
    // The ad is only marked as arrived here. Showing it is left to the wait timer or the overlay,
    // which ask the service whether it is ready.
    m_interstitialOnItsWay = false;
    return;
  }
  // Only a banner gets this far; its height is passed on to lay out the band.
  layBand(ev->rect.height);
}

}  // namespace game
