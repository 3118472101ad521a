#pragma once
#include <functional>

#include "runtime/events/Event.h"

namespace game {

class GameMain;

// Where the outside services (ads, promotion, rating, interstitial network, privacy,
// exit dialog) start and plug into the game's flow. Every ad hook asks first whether ads
// are supported; without them the flow goes on at once. A test may replace a hook to
// watch the flow reach it.
class ServiceHooks {
 public:
  virtual ~ServiceHooks() = default;
  // First-frame items that start services, in this order: the ad controller, the
  // promotion client, its click listeners, the rating prompt, the interstitial network.
  virtual void startServices(GameMain& root);
  // The first-frame item after the stage settings: hiding the privacy policy viewer.
  virtual void hidePrivacyViewer(GameMain& root);
  // The last first-frame item: the exit dialog.
  virtual void startExitDialog(GameMain& root);
  // Each arrival of the main clip at the title frame: the rating check, then the
  // consent check.
  virtual void onTitleFrame(GameMain& root);
  // Each arrival of the main clip at the final frame: the network's interstitial.
  virtual void onFinalFrame(GameMain& root);
  // Before the title's Play and the Next of the front rinse go on: an interstitial, with
  // the sound muted while it is under way. `goOn` runs once it has ended. The first Play
  // of a run goes on at once, without one (the setting `--first-play-ad on` asks there too).
  virtual void beforePlay(std::function<void()> goOn);
  virtual void beforeNextOfFrontRinse(std::function<void()> goOn);
  // The more-games request; `event` is the pointer event when there is one.
  virtual void moreGames(GameMain& root, runtime::Event* event);

 private:
  void interstitialHook(std::function<void()> goOn);
};

}  // namespace game
