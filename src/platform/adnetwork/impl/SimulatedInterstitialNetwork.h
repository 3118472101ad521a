#pragma once
#include <memory>
#include <string>

#include "platform/adnetwork/InterstitialNetwork.h"
#include "platform/ads/impl/AdOutcome.h"
#include "platform/overlay/impl/ForeignScreen.h"

namespace platform {

// The interstitial network's Android SDK, our own stand-in: it starts half a second
// after `start` when the app id (24 lower-case hex digits) and signature (40) have their
// form, caches as asked, and shows a full-screen card for one of the studio's games
// (HouseAds). Its install button, past the game's check, opens its store page (clicked,
// dismissed); the close
// button, up three seconds in, closes it (dismissed, closed). An interstitial the app
// does not want shown any more when it comes (setShouldDisplay) stays cached. This
// network fills every request. Trace lines: "[adnetwork] ...".
class SimulatedInterstitialNetwork : public InterstitialNetwork {
 public:
  SimulatedInterstitialNetwork();
  ~SimulatedInterstitialNetwork() override;

  bool isAndroid() const override { return true; }
  bool isIos() const override { return false; }
  void setChildDirected(bool childDirected) override { m_childDirected = childDirected; }
  void start(runtime::Stage& stage, const std::string& appId, const std::string& appSignature) override;
  void cacheInterstitial(const std::string& location) override;
  void setAutoCacheAds(bool on) override { m_autoCache = on; }
  void showInterstitial(const std::string& location) override;
  void cacheMoreApps(const std::string& location) override;

  bool started() const { return m_started; }
  bool childDirected() const { return m_childDirected; }
  bool cached() const { return m_cached; }
  ForeignScreen* screen() const { return m_screen && m_screen->up() ? m_screen.get() : nullptr; }
  static bool validCredentials(const std::string& appId, const std::string& appSignature);

 protected:
  virtual AdOutcome nextOutcome() { return AdOutcome::fill(); }

 private:
  void load(const std::string& location, bool showWhenCached);
  void answered(const std::string& location, const AdOutcome& outcome, bool show);
  void present(const std::string& location);
  void afterScreen();
  unsigned later(double ms, std::function<void()> fn);

  bool m_childDirected = false;
  bool m_starting = false;
  bool m_started = false;
  bool m_cached = false;
  bool m_autoCache = false;
  unsigned m_load = 0;
  bool m_showWhenCached = false;
  std::shared_ptr<ForeignScreen> m_screen;
  std::shared_ptr<int> m_life = std::make_shared<int>(0);
};

}  // namespace platform
