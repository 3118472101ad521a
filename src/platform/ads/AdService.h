#pragma once
#include <string>
#include <vector>

#include "platform/files/Status.h"
#include "platform/layer/PlatformLayer.h"
#include "runtime/events/EventDispatcher.h"
#include "runtime/geom/Geom.h"

namespace platform {

// What the ad service reports, sent on the service itself. Rectangles are in device
// pixels.
class AdServiceEvent : public runtime::Event {
 public:
  static constexpr const char* FAILED_TO_RECEIVE_AD = "failedToReceiveAd";
  static constexpr const char* RECEIVED_AD = "receivedAd";
  static constexpr const char* SCREEN_PRESENTED = "screenPresented";
  static constexpr const char* SCREEN_DISMISSED = "screenDismissed";
  static constexpr const char* LEAVE_APPLICATION = "leaveApplication";

  explicit AdServiceEvent(std::string type) : Event(std::move(type)) {}
  std::string reason;         // FAILED_TO_RECEIVE_AD
  runtime::Rect rect;         // RECEIVED_AD
  bool interstitial = false;  // RECEIVED_AD, FAILED_TO_RECEIVE_AD
};

// The banner and interstitial ad service. Every answer comes later, on the event
// thread, as an AdServiceEvent; a call that cannot be done returns a failure at once.
// Requests carry no advertising identifier, and are marked child-directed when the app
// says so. Implementations: SimulatedAdService (a network of our own that fills),
// ScriptedAdService (headless runs: answers as the script plans, "no fill" otherwise) and
// UnsupportedAdService (a platform without ads).
class AdService : public PlatformLayer<AdService>, public runtime::EventDispatcher {
 public:
  static constexpr const char* kLayerName = "ad service";

  // Banner types.
  static constexpr const char* SMART_BANNER = "SMART_BANNER";
  static constexpr const char* IAB_LEADERBOARD = "IAB_LEADERBOARD";
  static constexpr const char* BANNER = "BANNER";
  enum class Vertical { Top, Bottom };

  virtual bool isSupported() const = 0;
  virtual Status init(const std::string& androidBannerId, const std::string& iosBannerId) = 0;
  virtual Status setChildDirected(bool childDirected) = 0;
  // The test devices the service knows of this device: none, as no advertising
  // identifier is read.
  virtual std::vector<std::string> currentTestDeviceIds() const { return {}; }
  virtual Status enableTestDevices(const std::vector<std::string>& ids) = 0;

  // A banner of a type, centred horizontally, at the top or bottom of the screen.
  virtual Status showBanner(const std::string& type, Vertical where) = 0;
  virtual Status destroyBanner() = 0;
  virtual Status refreshBanner() = 0;
  virtual Status setBannerVisibility(bool visible) = 0;

  // Loads an interstitial; with autoShow it is shown as soon as it has come.
  virtual Status loadInterstitial(const std::string& androidId, bool autoShow, const std::string& iosId) = 0;
  virtual bool isInterstitialReady() const = 0;
  virtual Status showPendingInterstitial() = 0;
};

}  // namespace platform
