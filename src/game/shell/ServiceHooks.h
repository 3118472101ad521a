#pragma once
#include <functional>

#include "runtime/events/Event.h"

namespace game {

class GameMain;

// Where the outside services (ads, promotion, rating, interstitial network, privacy,
// exit dialog) plug into the game's flow. The base does what the game does without ads:
// every hook lets the flow go on at once, and the privacy viewer and the consent check
// work as they do on every platform.
class ServiceHooks {
 public:
  virtual ~ServiceHooks() = default;
  // First-frame items that start services (ads, promotion, their click listeners,
  // rating, interstitial network), in that order.
  virtual void startServices(GameMain& root) { (void)root; }
  // The first-frame item after the stage settings: hiding the privacy policy viewer.
  virtual void hidePrivacyViewer(GameMain& root);
  // The last first-frame item: the exit dialog.
  virtual void startExitDialog(GameMain& root) { (void)root; }
  // Each arrival of the main clip at the title frame (rating check, consent check).
  virtual void onTitleFrame(GameMain& root);
  // Each arrival of the main clip at the final frame (interstitial network).
  virtual void onFinalFrame(GameMain& root) { (void)root; }
  // Before the title's Play and the Next of step index 6 go on; Play hides the consent bar.
  virtual void beforePlay(std::function<void()> goOn);
  virtual void beforeNextAtStep6(std::function<void()> goOn) { goOn(); }
  // The more-games request; `event` is the pointer event when there is one.
  virtual void moreGames(GameMain& root, runtime::Event* event);
};

}  // namespace game
