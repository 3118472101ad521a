#pragma once
#include <memory>
#include <optional>
#include <string>

#include "platform/ads/AdService.h"
#include "platform/ads/impl/AdOutcome.h"
#include "platform/overlay/impl/ForeignScreen.h"
#include "runtime/display/DisplayObjectContainer.h"

namespace platform {

// An ad network of our own, standing in for the device's: requests take a while and are
// answered on the event thread; an interstitial is a full-screen card for one of the
// studio's games (HouseAds) that sends the app to the background until its close button
// (up three seconds in) or the store page it leads to is left; a banner is a strip of
// the screen's width at its top or bottom. The store pages of both open only through
// the game's check (HouseAds). This network fills every request. Trace
// lines: "[ads] ...".
class SimulatedAdService : public AdService {
 public:
  SimulatedAdService();
  ~SimulatedAdService() override;

  bool isSupported() const override { return true; }
  Status init(const std::string& androidBannerId, const std::string& iosBannerId) override;
  Status setChildDirected(bool childDirected) override;
  Status enableTestDevices(const std::vector<std::string>& ids) override;
  Status showBanner(const std::string& type, Vertical where) override;
  Status destroyBanner() override;
  Status refreshBanner() override;
  Status setBannerVisibility(bool visible) override;
  Status loadInterstitial(const std::string& androidId, bool autoShow, const std::string& iosId) override;
  bool isInterstitialReady() const override { return m_ready; }
  Status showPendingInterstitial() override;

  bool childDirected() const { return m_childDirected; }
  // The interstitial or banner store page that has the screen, or null.
  ForeignScreen* screen() const { return m_screen && m_screen->up() ? m_screen.get() : nullptr; }
  // The banner strip on the stage, or null.
  const std::shared_ptr<runtime::Sprite>& bannerView() const { return m_bannerView; }
  // The banner's size in device pixels for a type on this screen.
  static runtime::Rect bannerPixels(const std::string& type, Vertical where);

 protected:
  // How the network answers the next request.
  virtual AdOutcome nextOutcome() { return AdOutcome::fill(); }

 private:
  struct Banner {
    std::string type;
    Vertical where = Vertical::Top;
    bool visible = true;
  };
  void requestBanner();
  void bannerAnswered(const AdOutcome& outcome);
  void interstitialAnswered(const AdOutcome& outcome);
  void present();
  void send(const char* type, const std::string& reason = {}, runtime::Rect rect = {}, bool interstitial = false);
  // Runs `fn` after `ms` on the event thread, unless this service is gone by then.
  unsigned later(double ms, std::function<void()> fn);
  std::string requestNote() const;

  bool m_init = false;
  bool m_childDirected = false;
  std::optional<Banner> m_banner;
  std::shared_ptr<runtime::Sprite> m_bannerView;
  unsigned m_bannerLoad = 0;
  unsigned m_interstitialLoad = 0;
  bool m_ready = false;
  bool m_autoShow = false;
  std::shared_ptr<ForeignScreen> m_screen;
  std::shared_ptr<int> m_life = std::make_shared<int>(0);
};

}  // namespace platform
