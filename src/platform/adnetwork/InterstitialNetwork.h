#pragma once
#include <functional>
#include <map>
#include <string>

#include "platform/layer/PlatformLayer.h"
#include "runtime/display/Stage.h"

namespace platform {

// The interstitial network, reached as its SDK is: started with the app's id and
// signature, it calls back one registered function per delegate event, always later,
// on the event thread, with the location (and a reason for failures). An interstitial it
// shows takes the device: the app goes to the background and comes back when it is
// closed, or when the player comes back from the store page a press on it opened.
// Implementations: SimulatedInterstitialNetwork (the Android SDK's stand-in, which
// fills), ScriptedInterstitialNetwork (headless runs: answers as the script plans, "no
// fill" otherwise) and UnsupportedInterstitialNetwork (neither Android nor iOS).
class InterstitialNetwork : public PlatformLayer<InterstitialNetwork> {
 public:
  static constexpr const char* kLayerName = "interstitial network";
  static constexpr const char* DEFAULT_LOCATION = "Default";

  enum class Delegate {
    DidInitialize,
    MoreAppsClosed,
    MoreAppsClicked,
    MoreAppsDismissed,
    MoreAppsFailed,
    InterstitialDismissed,
    InterstitialClosed,
    InterstitialClicked,
    InterstitialFailed,
    InterstitialCached,
  };
  using Callback = std::function<void(const std::string& location, const std::string& error)>;
  // The app's say, asked right before an interstitial comes up: false keeps it cached
  // for a later show (the moment it was asked for has passed).
  using ShouldDisplay = std::function<bool(const std::string& location)>;

  virtual bool isAndroid() const = 0;
  virtual bool isIos() const = 0;
  // Requests marked child-directed (the network's audience setting), before start.
  virtual void setChildDirected(bool childDirected) = 0;
  virtual void start(runtime::Stage& stage, const std::string& appId, const std::string& appSignature) = 0;
  // One function per event: a second registration replaces the first.
  void on(Delegate event, Callback callback) { m_callbacks[event] = std::move(callback); }
  // Without one, every interstitial comes up as soon as it may.
  void setShouldDisplay(ShouldDisplay check) { m_shouldDisplay = std::move(check); }
  virtual void cacheInterstitial(const std::string& location) = 0;
  virtual void setAutoCacheAds(bool on) = 0;
  virtual void showInterstitial(const std::string& location) = 0;
  virtual void cacheMoreApps(const std::string& location) = 0;

 protected:
  // Calls the registered function of `event` (if any) on a later turn of the event loop.
  void notify(Delegate event, const std::string& location, const std::string& error = {});
  bool shouldDisplay(const std::string& location) const { return !m_shouldDisplay || m_shouldDisplay(location); }

 private:
  std::map<Delegate, Callback> m_callbacks;
  ShouldDisplay m_shouldDisplay;
  std::shared_ptr<int> m_life = std::make_shared<int>(0);
};

}  // namespace platform
