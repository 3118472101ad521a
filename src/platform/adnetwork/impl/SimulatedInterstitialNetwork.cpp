/*
 * Runs the interstitial cycle on timers: start, cache, show, and cache again once the screen is
 * gone if auto-caching is on. At most one load is in flight and one interstitial cached, tracked
 * by `m_load`, `m_cached` and `m_showWhenCached`. A request goes from `load` to `answered`, and on
 * to `present` if a show is waiting for it. Until `start` has taken effect, caching and showing do
 * nothing. Delegates go out through `notify`, so they arrive after the method that raised them has
 * returned.
 */
#include "platform/adnetwork/impl/SimulatedInterstitialNetwork.h"

#include <algorithm>

#include "runtime/core/EventLoop.h"
#include "runtime/time/Timer.h"
#include "runtime/trace/Trace.h"

namespace platform {

namespace {

constexpr std::uint32_t kNetworkColour = 0xFF9F1C;
constexpr double kStartMs = 500;

bool lowerHex(const std::string& s, std::size_t length) {
  return s.size() == length &&
         std::all_of(s.begin(), s.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

}  // namespace

SimulatedInterstitialNetwork::SimulatedInterstitialNetwork() = default;

SimulatedInterstitialNetwork::~SimulatedInterstitialNetwork() {
  // Expired first, so functions still queued through `later` or the event loop find the life gone
  // and do not touch the dead object.
  m_life.reset();
  runtime::clearTimeout(m_load);
  if (m_screen) m_screen->takeDown();
}

// Checks the form only: one upper-case `A` in a 24-character id is enough to refuse it.
bool SimulatedInterstitialNetwork::validCredentials(const std::string& appId, const std::string& appSignature) {
  return lowerHex(appId, 24) && lowerHex(appSignature, 40);
}

unsigned SimulatedInterstitialNetwork::later(double ms, std::function<void()> fn) {
  // A weak pointer, tested when the timer fires; a strong copy in the closure would keep the life
  // from ever expiring.
  std::weak_ptr<int> life = m_life;
  return runtime::setTimeout(
      [life, fn = std::move(fn)] {
        if (!life.expired()) fn();
      },
      ms);
}

void SimulatedInterstitialNetwork::start(runtime::Stage&, const std::string& appId, const std::string& appSignature) {
  if (m_starting || m_started) return;
  if (!validCredentials(appId, appSignature)) {
    runtime::trace("[adnetwork] not started: the app id and signature do not have their form");
    return;
  }
  // Set at once, so a second `start` within the 500 ms is ignored. Refused credentials leave it
  // false, so another try is possible.
  m_starting = true;
  later(kStartMs, [this] {
    m_started = true;
    runtime::trace("[adnetwork] started");
    notify(Delegate::DidInitialize, DEFAULT_LOCATION);
  });
}

void SimulatedInterstitialNetwork::cacheInterstitial(const std::string& location) {
  if (!m_started || m_cached || m_load) return;
  load(location, false);
}

void SimulatedInterstitialNetwork::load(const std::string& location, bool showWhenCached) {
  m_showWhenCached = showWhenCached;
  runtime::trace("[adnetwork] interstitial requested at " + location + " (" +
                 (m_childDirected ? "child-directed" : "not child-directed") + ", no advertising id)");
  const AdOutcome outcome = nextOutcome();
  // The flag is read when the timer fires, so a show asked for during the load still counts. The
  // location stays the one the load began with.
  m_load = later(outcome.seconds * 1000, [this, location, outcome] { answered(location, outcome, m_showWhenCached); });
}

void SimulatedInterstitialNetwork::answered(const std::string& location, const AdOutcome& outcome, bool show) {
  // Zero means no load in flight, so a failed request can be followed by a new one. `show` came by
  // value and outlives the reset of the flag; a failure drops the waiting show.
  m_load = 0;
  m_showWhenCached = false;
  if (outcome.kind != AdOutcome::Kind::Fill) {
    runtime::trace("[adnetwork] interstitial not filled: " + outcome.reason);
    notify(Delegate::InterstitialFailed, location, outcome.reason);
    return;
  }
  m_cached = true;
  runtime::trace("[adnetwork] interstitial cached");
  notify(Delegate::InterstitialCached, location);
  if (show) present(location);
}

void SimulatedInterstitialNetwork::showInterstitial(const std::string& location) {
  if (!m_started || screen()) return;
  if (m_cached) {
    // The screen comes up on the next turn of the loop, as the SDK's own view would.
    std::weak_ptr<int> life = m_life;
    // The state is tested again in the posted function: two shows in one turn both post, the first
    // clears `m_cached` and the second then does nothing.
    runtime::EventLoop::instance().post([this, life, location] {
      if (!life.expired() && m_cached && !screen()) present(location);
    });
    return;
  }
  // Nothing cached: fetch one and show it as soon as it has come.
  if (m_load) m_showWhenCached = true;
  else load(location, true);
}

void SimulatedInterstitialNetwork::present(const std::string& location) {
  // Returns before `m_cached` is cleared, which is what keeps the interstitial.
  if (!shouldDisplay(location)) {
    // Come too late (or asked for at a moment now gone): kept for the next show.
    runtime::trace("[adnetwork] interstitial kept for a later show");
    return;
  }
  m_cached = false;
  const HouseAd creative = HouseAds::next();
  runtime::trace("[adnetwork] interstitial shown: " + creative.title);
  ForeignScreen::Handlers handlers;
  // No `afterScreen` here: after a press, the next load waits for `returned`.
  handlers.clicked = [this, location] {
    notify(Delegate::InterstitialClicked, location);
    notify(Delegate::InterstitialDismissed, location);
  };
  handlers.closed = [this, location] {
    notify(Delegate::InterstitialDismissed, location);
    notify(Delegate::InterstitialClosed, location);
    afterScreen();
  };
  handlers.returned = [this] { afterScreen(); };
  m_screen = ForeignScreen::present({"adnetwork", kNetworkColour, creative}, std::move(handlers));
}

void SimulatedInterstitialNetwork::afterScreen() {
  if (m_autoCache) cacheInterstitial(DEFAULT_LOCATION);
}

void SimulatedInterstitialNetwork::cacheMoreApps(const std::string& location) {
  if (!m_started) return;
  runtime::trace("[adnetwork] more apps cached at " + location);
}

}  // namespace platform
