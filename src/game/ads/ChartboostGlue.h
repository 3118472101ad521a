#pragma once
#include <functional>
#include <memory>
#include <string>

#include "runtime/events/EventDispatcher.h"

namespace game {

class GameMain;

// The root clip's handlers of the interstitial network and of the promotion client's
// clicks: they keep the exit dialog from showing its resume face when another party's
// screen takes the device, and mute the sound while the player is away after a click,
// restoring it on return. The flags they use stand on the root clip.
class ChartboostGlue {
 public:
  explicit ChartboostGlue(GameMain& root) : m_root(root) {}
  ~ChartboostGlue();
  ChartboostGlue(const ChartboostGlue&) = delete;
  ChartboostGlue& operator=(const ChartboostGlue&) = delete;

  // Start-up: listen for the promotion client's three click events and its word that a
  // store page could not open (priority 10), and clear QuorvelOutClick.
  void listenPromotionClicks();
  // Start-up: clear the network's flags and start it (Android with the build's id and
  // signature, iOS with placeholders); elsewhere it is not started. Its interstitials
  // come up only while the final step stands.
  void startChartboost();
  // The final frame: set chartBoostInterstitial, hide the banner and show an
  // interstitial when the network is up. The sound is not touched.
  void showChartboostInterstitial();

  // The network's callbacks.
  void initChartboostListeners(const std::string& location, const std::string& error);
  void chartboostDismissedBck(const std::string& location, const std::string& error);
  void chartboostClosedBck(const std::string& location, const std::string& error);
  void chartboostClickedBck(const std::string& location, const std::string& error);
  void chartboostFailedBck(const std::string& location, const std::string& error);
  void chartboostDidCacheInterstitial(const std::string& location, const std::string& error);
  void moreAppsClosedChartBoost(const std::string& location, const std::string& error);
  void moreAppsDismissedChartBoost(const std::string& location, const std::string& error);
  void moreAppsClickChartBoost(const std::string& location, const std::string& error);
  void moreAppsFailedChartBoost(const std::string& location, const std::string& error);

  // The promotion client's click events.
  void quorvelMoreAppsClicked(runtime::Event& e);
  void quorvelBannerClicked(runtime::Event& e);
  void quorvelMoreAppsDismissed(runtime::Event& e);
  // The store page of a click could not open: the click's mute is undone at once.
  void quorvelStoreNotOpened(runtime::Event& e);

 private:
  void restoreIfMuted();
  void muteForClick();
  void promotionClick(runtime::Event& e);
  void chartboostOnActivate(runtime::Event& e);
  void quorvelOnActivate(runtime::Event& e);
  // Stops waiting for the return and restores what a promotion click muted.
  void restoreAfterPromotion();
  using Handler = void (ChartboostGlue::*)(const std::string&, const std::string&);
  // A network callback that lapses with this glue.
  std::function<void(const std::string&, const std::string&)> bind(Handler handler);

  GameMain& m_root;
  runtime::Connection m_chartboostActivate;
  runtime::Connection m_quorvelActivate;
  runtime::Connections m_listeners;
  std::shared_ptr<int> m_life = std::make_shared<int>(0);
};

}  // namespace game
