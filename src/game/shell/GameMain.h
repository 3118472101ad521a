#pragma once
#include <memory>
#include <string>

#include "game/ads/ChartboostGlue.h"
#include "game/shell/LoadingBar.h"
#include "game/shell/ServiceHooks.h"
#include "game/shell/StepSequencer.h"
#include "game/webgame/type/StepIndex.h"
#include "runtime/display/MovieClip.h"

namespace platform {
class InterstitialNetwork;
}

namespace game {

class AdMobAsV3;
class RatingPrompt;
class LeaveUi;

// The root clip: the game's one top-level object. It shows the loading bar, then hands
// the screen to the main clip "main" and runs the step sequencer. It carries the flags
// the services read and write.
class GameMain : public runtime::MovieClip {
 public:
  static GameMain* INS;
  static constexpr const char* gameTitle = "Tobbler3";
  static constexpr const char* kStartLabel = "startFrame";
  static constexpr int kFinalFrame = step::frameOf(step::kFinal);  // the main clip's frame of the final step

  GameMain();
  ~GameMain() override;

  // Outside services; the default lets the flow go on without any.
  void setServiceHooks(std::unique_ptr<ServiceHooks> hooks);
  ServiceHooks& hooks() { return *m_hooks; }

  int currentStep() const { return m_sequencer.currentStep(); }
  StepSequencer& sequencer() { return m_sequencer; }
  const runtime::ClipPtr& mainClip() const { return m_sequencer.main(); }

  // Does nothing while preloaderActive; otherwise unmutes (true) or mutes (false).
  void activateSound(bool on);

  // Whether the ad controller is there and ads work on this platform.
  bool adsSupported() const;
  // Shows or hides the ad banner, when ads are supported.
  void setAdBannerVisible(bool visible);
  ChartboostGlue& chartboostGlue() { return m_chartboostGlue; }

  bool preloaderActive = true;
  bool chartBoostInterstitial = false;
  bool chartboostMuteSound = false;
  bool QuorvelOutClick = false;
  std::shared_ptr<AdMobAsV3> adMob;
  std::shared_ptr<RatingPrompt> ratingPrompt;
  platform::InterstitialNetwork* chartBoost = nullptr;
  std::shared_ptr<LeaveUi> leaveui;

 protected:
  void constructed() override;

 private:
  void stageSetup();
  void firstFrame();
  void startFrame(const runtime::ClipPtr& clip);
  void fillStepList();
  void runStepChange(const BusEvent* event);
  void onAddedToStage(runtime::Event& e);
  void onNextGame(BusEvent& e);
  void onSkipGame(BusEvent& e);
  void onMoreGame(BusEvent& e);

  StepSequencer m_sequencer;
  LoadingBar m_loadingBar;
  std::unique_ptr<ServiceHooks> m_hooks;
  ChartboostGlue m_chartboostGlue{*this};
  bool m_setUp = false;
  runtime::Connections m_busListeners;  // on the bus, which outlives the root
};

}  // namespace game
