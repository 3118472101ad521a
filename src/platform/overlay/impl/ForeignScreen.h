#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/overlay/HouseAds.h"
#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/events/EventDispatcher.h"

namespace platform {

// Another party's full-screen view over the game, as a phone shows an ad network's
// screen: first the ad (a card for one game, marked as an ad, with a close button that
// comes up a few seconds in), then, after a press on its install button and the game's
// check (HouseAds::throughLeaveCheck, laid over this view), the store page it leads to,
// with a back button. The rest of the card takes presses without leading anywhere. While it is up the app is in the
// background: it sends DEACTIVATE when it opens and ACTIVATE when it goes, stays above whatever the game adds to the
// stage, and takes the keys (back closes it once its close button is up, and leaves the store page).
//
// The stage node is "adScreen", with "ad" (and its "btnInstall"), "btnClose" and, on the
// store page, "storePage/btnBack".
class ForeignScreen : public std::enable_shared_from_this<ForeignScreen> {
 public:
  static constexpr const char* kName = "adScreen";
  static constexpr double kCloseAfterSeconds = 3;

  struct Look {
    std::string tag;                  // trace tag of the network, e.g. "ads"
    std::uint32_t colour = 0x2F80ED;  // the network's own colour
    HouseAd creative;
  };
  struct Handlers {
    std::function<void()> clicked;   // the install button was pressed and let through; the store page is up
    std::function<void()> closed;    // closed from the ad; the app is back
    std::function<void()> returned;  // back from the store page; the app is back
  };

  // Puts the ad (or, with `storeOnly`, the store page alone) over the game.
  static std::shared_ptr<ForeignScreen> present(Look look, Handlers handlers, bool storeOnly = false);
  ~ForeignScreen();
  ForeignScreen(const ForeignScreen&) = delete;
  ForeignScreen& operator=(const ForeignScreen&) = delete;

  bool up() const { return m_up; }
  bool closeReachable() const { return m_up && !m_onStore && m_closeShown; }
  bool onStorePage() const { return m_up && m_onStore; }
  const std::shared_ptr<runtime::Sprite>& node() const { return m_node; }

  // What a finger does; each is false when that button is not there. The install
  // button's store page comes once the check lets the player through.
  bool pressClose();
  bool pressInstall();
  bool pressBack();
  // Takes the screen away without a word (its network is gone).
  void takeDown();

 private:
  ForeignScreen(Look look, Handlers handlers);
  void build(bool storeOnly);
  void buildStorePage();
  void showClose();
  void keepOnTop();
  void onKey(runtime::Event& e);
  void finish(const std::function<void()>& then);

  Look m_look;
  Handlers m_handlers;
  std::shared_ptr<runtime::Sprite> m_node;
  std::shared_ptr<runtime::Sprite> m_ad;
  std::shared_ptr<runtime::Sprite> m_close;
  runtime::Connections m_listeners;
  unsigned m_closeTimer = 0;
  bool m_up = false;
  bool m_onStore = false;
  bool m_closeShown = false;
};

}  // namespace platform
