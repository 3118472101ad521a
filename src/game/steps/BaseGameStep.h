#pragma once
#include <cstdint>
#include <memory>

#include "game/webgame/commonLink/ProgressBar.h"
#include "game/webgame/interfaces/IGameStep.h"
#include "game/webgame/utils/EventMap.h"
#include "runtime/display/MovieClip.h"
#include "runtime/events/Event.h"

namespace game {

// What every wash step shares: the car on the chosen frame, the Next button, the
// progress bar, the gold counter and award, and the time taken. Subclasses add their
// play and call the base operation first in every override.
class StepCommon {
 public:
  virtual ~StepCommon() = default;
  virtual int getGold() const { return 500; }

 protected:
  // Adds `value` to the stored gold, shows the new total, plays the gold sound once and
  // floats the amount up.
  void setScroe(int value, bool playSound = true);
  int costTime() const { return m_costTime; }
  void setCostTime(int seconds) { m_costTime = seconds; }
  // Whole seconds since play.
  int elapsedSeconds() const;
  void showStoredGold();
  void findCommon(const runtime::ClipPtr& main);
  // Shows the progress bar once per step, from value 0; nothing after the step's end.
  void showProgessBar();
  // Shows the end of the step once: pointer back, bar away, Next in, time measured.
  void showNext();

  // Every listener of the step goes through here; dispose takes them all off.
  EventMap m_eventMap;
  runtime::ClipPtr m_main;
  runtime::ClipPtr m_pet;
  runtime::NodePtr m_nextBtn;
  std::shared_ptr<ProgressBar> m_progressBar;
  bool m_isShowProgressBar = false;
  bool m_isShow = false;
  bool m_runEnd = false;
  double m_startTime = 0;
  int m_costTime = 0;
};

// The base of the steps the player drives by pressing and dragging anywhere: a press
// starts onEnterFrame on every frame until the release.
class BaseGameStep : public IGameStep, public StepCommon {
 public:
  void play(const runtime::ClipPtr& main) override;
  void dispose() override;

 protected:
  virtual void onMouseDown(runtime::Event& e);
  virtual void onEnterFrame(runtime::Event& e) { (void)e; }
  virtual void onMouseUp(runtime::Event& e);
  void stopEnterFrame();

  bool m_hasComplete = false;

 private:
  void onNextClick(runtime::Event& e);
  void leave();
  void onEnterFrameTick(runtime::Event& e) { onEnterFrame(e); }
  std::shared_ptr<runtime::EventDispatcher> stageDispatcher() const;
  runtime::Stage* m_stage = nullptr;
  bool m_disposed = false;
};

}  // namespace game
