/*
 * Serves banners and interstitials through two separate paths that share the timer helper, the
 * outcome source and the one full screen in `m_screen`. A banner goes from `showBanner` or
 * `refreshBanner` through `requestBanner` to `bannerAnswered`, which builds the strip on the
 * stage. An interstitial goes from `loadInterstitial` to `interstitialAnswered`, then through
 * `showPendingInterstitial` to `present`. `init` must succeed before a banner is shown or an
 * interstitial loaded. Results go out through `send`, whose listeners can call back into the
 * service before it returns.
 */
#include "platform/ads/impl/SimulatedAdService.h"

#include <cmath>

#include "platform/device/Device.h"
#include "platform/overlay/OverlayKit.h"
#include "runtime/core/EventLoop.h"
#include "runtime/core/Runtime.h"
#include "runtime/display/Graphics.h"
#include "runtime/display/Stage.h"
#include "runtime/time/Timer.h"
#include "runtime/trace/Trace.h"

namespace platform {

using runtime::Event;
using runtime::MouseEvent;
namespace kit = overlay;

namespace {

constexpr std::uint32_t kNetworkColour = 0x2F80ED;
const char* const kNotInitialised = "the ad service is not initialised";

const char* place(AdService::Vertical where) { return where == AdService::Vertical::Top ? "top" : "bottom"; }

}  // namespace

SimulatedAdService::SimulatedAdService() = default;

SimulatedAdService::~SimulatedAdService() {
  // The life goes first, so closures still queued see it expired. The screen's handlers hold a
  // bare `this`, so the screen is taken down here as well.
  m_life.reset();
  runtime::clearTimeout(m_bannerLoad);
  runtime::clearTimeout(m_interstitialLoad);
  if (m_screen) m_screen->takeDown();
  if (m_bannerView) m_bannerView->removeFromParent();
}

// Returns the timer's handle for `clearTimeout`. The closure holds the life weakly, because a
// strong copy would keep it from expiring with the service.
unsigned SimulatedAdService::later(double ms, std::function<void()> fn) {
  std::weak_ptr<int> life = m_life;
  return runtime::setTimeout(
      [life, fn = std::move(fn)] {
        if (!life.expired()) fn();
      },
      ms);
}

void SimulatedAdService::send(const char* type, const std::string& reason, runtime::Rect rect, bool interstitial) {
  AdServiceEvent e(type);
  e.reason = reason;
  e.rect = rect;
  e.interstitial = interstitial;
  // Dispatched at once, inside the caller: state must be up to date before `send`, and may have
  // changed after it.
  dispatchEvent(e);
}

std::string SimulatedAdService::requestNote() const {
  return std::string(m_childDirected ? "child-directed" : "not child-directed") + ", no advertising id";
}

Status SimulatedAdService::init(const std::string& androidBannerId, const std::string& iosBannerId) {
  // One id is enough, whichever platform it is for; only two empty ids are refused.
  if (androidBannerId.empty() && iosBannerId.empty()) return Status::failure("no banner ad unit");
  m_init = true;
  runtime::trace("[ads] initialised");
  return Status::success();
}

Status SimulatedAdService::setChildDirected(bool childDirected) {
  m_childDirected = childDirected;
  runtime::trace(std::string("[ads] requests are ") + (childDirected ? "child-directed" : "not child-directed"));
  return Status::success();
}

Status SimulatedAdService::enableTestDevices(const std::vector<std::string>& ids) {
  if (!m_init) return Status::failure(kNotInitialised);
  runtime::trace("[ads] test devices: " + std::to_string(ids.size()));
  return Status::success();
}

// On a 1280x720 screen a `BANNER` at the bottom is 320x50 at x = (1280 - 320) / 2 = 480 and y =
// 720 - 50 = 670. A `SMART_BANNER` there is 1280x50 at x = 0; from 721 pixels of height on it is
// 90 high.
runtime::Rect SimulatedAdService::bannerPixels(const std::string& type, Vertical where) {
  const int screenW = Device::screenResolutionX(), screenH = Device::screenResolutionY();
  double w = 320, h = 50;
  if (type == IAB_LEADERBOARD) {
    w = 728;
    h = 90;
  } else if (type == SMART_BANNER) {
    w = screenW;
    h = screenH <= 400 ? 32 : screenH <= 720 ? 50 : 90;
  }
  const double x = (screenW - w) / 2;
  return {x, where == Vertical::Top ? 0.0 : screenH - h, w, h};
}

Status SimulatedAdService::showBanner(const std::string& type, Vertical where) {
  if (!m_init) return Status::failure(kNotInitialised);
  if (type != SMART_BANNER && type != IAB_LEADERBOARD && type != BANNER)
    return Status::failure("unknown banner type " + type);
  // Clears the old strip and its pending answer, so an earlier request cannot answer for the new
  // banner. It comes after the type check: an unknown type leaves the current banner alone.
  destroyBanner();
  m_banner = Banner{type, where, true};
  runtime::trace(std::string("[ads] banner requested: ") + type + " at the " + place(where) + " (" + requestNote() +
                 ")");
  requestBanner();
  return Status::success();
}

void SimulatedAdService::requestBanner() {
  // Each request takes an outcome, even one that replaces a request still pending. Clearing the
  // old timer leaves a single answer to come.
  const AdOutcome outcome = nextOutcome();
  runtime::clearTimeout(m_bannerLoad);
  m_bannerLoad = later(outcome.seconds * 1000, [this, outcome] { bannerAnswered(outcome); });
}

void SimulatedAdService::bannerAnswered(const AdOutcome& outcome) {
  m_bannerLoad = 0;
  if (!m_banner) return;
  // A failure keeps `m_banner` and any strip already up, so a failed refresh leaves the old ad
  // showing and `refreshBanner` can try again.
  if (outcome.kind != AdOutcome::Kind::Fill) {
    runtime::trace("[ads] banner not filled: " + outcome.reason);
    send(AdServiceEvent::FAILED_TO_RECEIVE_AD, outcome.reason);
    return;
  }
  auto stage = runtime::Runtime::instance().stage();
  const runtime::Rect px = bannerPixels(m_banner->type, m_banner->where);
  // Without a stage no strip is built, yet the banner is still reported as received.
  if (stage) {
    // The strip in stage units: the stage is stretched over the whole screen.
    const double sx = stage->stageWidth() / Device::screenResolutionX();
    const double sy = stage->stageHeight() / Device::screenResolutionY();
    // On a refresh the old strip stays up until this point, where the new one takes its place.
    if (m_bannerView) m_bannerView->removeFromParent();
    m_bannerView = std::make_shared<runtime::Sprite>();
    m_bannerView->setName("adBanner");
    m_bannerView->setButtonMode(true);
    m_bannerView->setMouseChildren(false);
    const runtime::Rect r{px.x * sx, px.y * sy, px.width * sx, px.height * sy};
    kit::roundRect(*m_bannerView, r, 0, kit::kWhite, 0);
    kit::roundRect(*m_bannerView, {r.x + 6, r.y + r.height * 0.15, r.height * 1.2, r.height * 0.7}, 12, kNetworkColour,
                   0);
    auto title = kit::label(HouseAds::next().title, std::max(10.0, r.height * 0.4), r.width * 0.7, r.height * 0.7);
    title->setX(r.x + r.width * 0.15);
    title->setY(r.y + r.height * 0.15);
    m_bannerView->addChild(title);
    // The visibility lives in `m_banner`, so a strip hidden before a refresh comes back hidden.
    m_bannerView->setVisible(m_banner->visible);
    runtime::lifelong(m_bannerView->on(MouseEvent::CLICK, [this](Event&) {
      if (m_screen && m_screen->up()) return;
      runtime::trace("[ads] banner pressed");
      std::weak_ptr<int> life = m_life;
      // The life and the screen are tested again in the continuation, as either may have changed
      // by the time it runs. The screen gets no handlers, so closing it sends no event from here.
      HouseAds::throughLeaveCheck(nullptr, [this, life] {
        if (life.expired() || (m_screen && m_screen->up())) return;
        send(AdServiceEvent::LEAVE_APPLICATION);
        m_screen = ForeignScreen::present({"ads", kNetworkColour, HouseAds::next()}, {}, true);
      });
    }));
    stage->addChild(m_bannerView);
    // A native view: above the game's stage, below another party's full screen.
    runtime::lifelong(
        m_bannerView->on(Event::ENTER_FRAME, [view = std::weak_ptr<runtime::Sprite>(m_bannerView)](Event&) {
          auto v = view.lock();
          auto* parent = v ? v->parent() : nullptr;
          if (!parent) return;
          // Worked out each frame, as children may be added later. With five children and the
          // foreign screen at index 4, the strip belongs at 3; without that screen, at 4. The
          // index is set only when it differs.
          int top = parent->numChildren() - 1;
          if (parent->getChildAt(top)->name() == ForeignScreen::kName && top > 0) --top;
          if (parent->getChildIndex(v.get()) != top) parent->setChildIndex(v, top);
        }));
  }
  runtime::trace("[ads] banner loaded: " + std::to_string(static_cast<int>(px.width)) + "x" +
                 std::to_string(static_cast<int>(px.height)));
  // Reports device pixels, not the stage units the strip was drawn in.
  send(AdServiceEvent::RECEIVED_AD, {}, px, false);
}

// Succeeds with no banner too, which lets `showBanner` call it unconditionally.
Status SimulatedAdService::destroyBanner() {
  runtime::clearTimeout(m_bannerLoad);
  m_bannerLoad = 0;
  if (m_banner) runtime::trace("[ads] banner destroyed");
  m_banner.reset();
  if (m_bannerView) m_bannerView->removeFromParent();
  m_bannerView.reset();
  return Status::success();
}

Status SimulatedAdService::refreshBanner() {
  if (!m_banner) return Status::failure("no banner to refresh");
  runtime::trace("[ads] banner refreshed");
  requestBanner();
  return Status::success();
}

Status SimulatedAdService::setBannerVisibility(bool visible) {
  // Needs the strip itself, so it fails while the first answer is still pending, even though
  // `m_banner` is set.
  if (!m_banner || !m_bannerView) return Status::failure("no banner loaded");
  m_banner->visible = visible;
  m_bannerView->setVisible(visible);
  return Status::success();
}

Status SimulatedAdService::loadInterstitial(const std::string& androidId, bool autoShow, const std::string& iosId) {
  if (!m_init) return Status::failure(kNotInitialised);
  if (androidId.empty() && iosId.empty()) return Status::failure("no interstitial ad unit");
  // Stored before the early return, so a second call made during a load decides whether that load
  // is shown when it comes.
  m_autoShow = autoShow;
  if (m_ready || m_interstitialLoad) return Status::success();  // one is here or on its way
  runtime::trace("[ads] interstitial requested (" + requestNote() + ")");
  const AdOutcome outcome = nextOutcome();
  m_interstitialLoad = later(outcome.seconds * 1000, [this, outcome] { interstitialAnswered(outcome); });
  return Status::success();
}

void SimulatedAdService::interstitialAnswered(const AdOutcome& outcome) {
  // Zeroed before the event goes out, so a listener that hears of a failure can ask for another
  // interstitial straight away.
  m_interstitialLoad = 0;
  if (outcome.kind != AdOutcome::Kind::Fill) {
    runtime::trace("[ads] interstitial not filled: " + outcome.reason);
    send(AdServiceEvent::FAILED_TO_RECEIVE_AD, outcome.reason, {}, true);
    return;
  }
  m_ready = true;
  runtime::trace("[ads] interstitial loaded");
  send(AdServiceEvent::RECEIVED_AD, {},
       {0, 0, double(Device::screenResolutionX()), double(Device::screenResolutionY())}, true);
  // `m_ready` is tested again because a listener of the event above may already have shown the
  // interstitial. If another ad is up, the call fails and this one stays ready.
  if (m_autoShow && m_ready) showPendingInterstitial();
}

Status SimulatedAdService::showPendingInterstitial() {
  if (!m_ready) return Status::failure("no interstitial ready");
  if (screen()) return Status::failure("an ad is already up");
  // Cleared now rather than in `present`, so a second call before the posted function runs fails
  // instead of showing the ad twice.
  m_ready = false;
  std::weak_ptr<int> life = m_life;
  runtime::EventLoop::instance().post([this, life] {
    if (!life.expired()) present();
  });
  return Status::success();
}

void SimulatedAdService::present() {
  const HouseAd creative = HouseAds::next();
  runtime::trace("[ads] interstitial shown: " + creative.title);
  send(AdServiceEvent::SCREEN_PRESENTED);
  ForeignScreen::Handlers handlers;
  // A press sends only the leave event; the dismissal follows from `returned`. An interstitial
  // closed by its button is dismissed through `closed`.
  handlers.clicked = [this] { send(AdServiceEvent::LEAVE_APPLICATION); };
  handlers.closed = [this] { send(AdServiceEvent::SCREEN_DISMISSED); };
  handlers.returned = [this] { send(AdServiceEvent::SCREEN_DISMISSED); };
  m_screen = ForeignScreen::present({"ads", kNetworkColour, creative}, std::move(handlers));
}

}  // namespace platform
