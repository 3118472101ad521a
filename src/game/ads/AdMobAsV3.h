#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/ads/AdService.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Shape.h"
#include "runtime/display/Stage.h"
#include "runtime/events/EventDispatcher.h"
#include "runtime/time/Timer.h"

namespace game {

// The game's one access point to the banner and interstitial ads. Interstitials are
// preloaded at start and after each one, shown behind a three-second loading overlay
// ("Loading", with progress_bar/bar) under a black cover, five at most per run, none
// within seven seconds of a return to the foreground; every request ends in
// SCREEN_DISMISSED or FAILED_LOAD, sent on the controller, so that a step waiting for an
// ad always goes on. Banners stand at the top or bottom centre with a black band and a
// coloured strip. Trace lines: "[AdMob] ...".
class AdMobAsV3 : public runtime::EventDispatcher, public std::enable_shared_from_this<AdMobAsV3> {
 public:
  static constexpr const char* DESTROY_BANNER = "DESTROY_BANNER";
  static constexpr const char* FAILED_LOAD = "FAILED_LOAD";
  static constexpr const char* SCREEN_DISMISSED = "SCREEN_DISMISSED";
  static constexpr const char* LEAVE_APPLICATION = "LEAVE_APPLICATION";
  static constexpr const char* TIMER_ENDED = "TIMER_ENDED";
  static constexpr const char* SCREEN_PRESENTED = "SCREEN_PRESENTED";
  static constexpr const char* kOverlayName = "loadingMessageAd";

  static constexpr int interstialShowedUpMax = 5;
  static constexpr double ACTIVATE_TIME_DELAY = 7000;
  static constexpr double SUB_BANNER_SPACE = 16;
  // Shown or asked to show in this run, by every controller together.
  static int interstialShowedUp;

  static std::shared_ptr<AdMobAsV3> create(runtime::Stage& stage, const std::string& androidBannerId = {},
                                           const std::string& androidInterstitialId = {},
                                           const std::string& iosBannerId = {},
                                           const std::string& iosInterstitialId = {}, bool childDirected = false,
                                           bool testMode = false, bool preloadInterstitial = true);
  ~AdMobAsV3() override;

  static bool isInit() { return s_isInit; }
  // A new process's counts: none shown, none made, no Play yet.
  static void resetRun();
  // The child has pressed Play: interstitials may be shown from now on.
  static void playStarted() { s_played = true; }
  static bool playedOnce() { return s_played; }

  bool isSupported() const;
  bool isTablet() const;
  double getScreenInche() const;

  void showAdTopCenter(bool smartBanner = true, double destroyDelay = 0,
                       const std::string& bannerType = platform::AdService::SMART_BANNER);
  void showAdBottomCenter(bool smartBanner = true, double destroyDelay = 0,
                          const std::string& bannerType = platform::AdService::SMART_BANNER);
  void destroyAd();
  void refreshAd();
  void setVisibility(bool visible);
  void toggleAdVisibility();

  void loadInterstitialAd(bool autoDisplay = true, int maxDelaySecond = 0, bool preload = false);
  bool isInterstitialReady();
  void showInterstitialAd(bool displayLoadMc = false);
  void setPreloadInterstitial(bool preload) { m_preloadInterstitial = preload; }

  // State others read (the flow hooks, tests).
  bool showAds() const { return m_showAds; }
  bool deactivateMode() const { return m_deactivateMode; }
  bool adIsVisible() const { return m_adIsVisible; }
  const std::string& bannerPosition() const { return m_bannerPosition; }
  const std::shared_ptr<runtime::MovieClip>& loadingMc() const { return m_loadingMc; }
  const std::shared_ptr<runtime::Shape>& subBanner() const { return m_subBanner; }
  const std::shared_ptr<runtime::Shape>& secondBanner() const { return m_secondBanner; }
  const std::shared_ptr<runtime::Shape>& transitionRec() const { return m_transitionRec; }

 private:
  AdMobAsV3() = default;
  void construct(runtime::Stage& stage, const std::string& androidBannerId, const std::string& iosBannerId,
                 bool childDirected, bool testMode);
  static platform::AdService& ads();
  void send(const char* type);
  bool mayShowNow() const;
  void showNow();

  // Lifecycle.
  void onDeactivate(runtime::Event& e);
  void onExiting(runtime::Event& e);
  void onActivate(runtime::Event& e);
  // The service's events.
  void onScreenPresented(runtime::Event& e);
  void onScreenDismissed(runtime::Event& e);
  void onLeaveApplication(runtime::Event& e);
  void onFailedToReceive(runtime::Event& e);
  void onReceived(runtime::Event& e);

  // The wait timer of an interstitial load, and the banner destroy timer.
  void startWaitTimer(double delayMs, int repeat);
  void onWaitTick(runtime::Event& e);
  void onWaitComplete(runtime::Event& e);
  void stopTimer();
  void startDestroyTimer(double delayMs);
  void timerHandlerEndDestroyBanner(runtime::Event& e);

  // The loading overlay and the cover.
  void showLoadingCallBack(runtime::Event& e);
  void closeMcLoading();
  void removeTransitionRec();
  void removeOverlay();
  bool overlayOnStage() const;

  // Banners.
  void showAd(bool top, bool smartBanner, double destroyDelay, const std::string& bannerType);
  void layBand(double bannerHeightPixels);
  void removeBand();
  void addBand();

  std::string m_androidInterstitialId, m_iosInterstitialId;
  bool m_preloadInterstitial = true;
  bool m_showAds = true;
  bool m_deactivateMode = false;
  double m_timerLastActivate = 0;
  bool m_adIsVisible = true;
  // An interstitial asked of the service and not yet answered.
  bool m_interstitialOnItsWay = false;

  std::shared_ptr<runtime::Timer> m_timer;
  bool m_timerIsWait = false;
  runtime::Connections m_timerListeners;
  // On the ad service and the application, which outlive this object.
  runtime::Connections m_serviceListeners;

  std::shared_ptr<runtime::MovieClip> m_loadingMc;
  runtime::Connection m_loadingUpdate;
  double m_frameLoaded = 0;
  double m_percentage = 0;

  runtime::Stage* m_stage = nullptr;
  double m_stageWidth = 0, m_stageHeight = 0;
  std::string m_bannerPosition;
  std::shared_ptr<runtime::Shape> m_subBanner = std::make_shared<runtime::Shape>();
  std::shared_ptr<runtime::Shape> m_secondBanner;
  std::uint32_t m_subBannerColor = 0;
  std::uint32_t m_additionalColor = 16047656;
  double m_additionalHeight = 8;
  std::shared_ptr<runtime::Shape> m_transitionRec = std::make_shared<runtime::Shape>();

  inline static bool s_isInit = false;
  inline static bool s_played = false;
};

}  // namespace game
