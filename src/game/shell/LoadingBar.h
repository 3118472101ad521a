#pragma once
#include <functional>
#include <memory>

#include "runtime/display/MovieClip.h"
#include "runtime/events/Event.h"
#include "runtime/time/Timer.h"

namespace game {

// The loading bar of the root clip's first frame: it fills in five seconds' worth of
// frames, and the game passes on at the first one-second tick at which the bar is full
// and five seconds have passed.
class LoadingBar {
 public:
  static constexpr int delaycount = 5;

  ~LoadingBar();
  // `root` shows the bar (child "bar_content"); `onActive` sets the root's
  // preloaderActive flag; `passOn` plays the root on from frame 1.
  void start(const runtime::ClipPtr& root, std::function<void(bool)> setPreloaderActive, std::function<void()> passOn);
  double percentage() const { return m_percentage; }
  bool interstitialSkip() const { return m_interstitialSkip; }

 private:
  void onEnterFrame(runtime::Event& e);
  void onTimerDone(runtime::Event& e);
  void onIntervalTick();
  void showProgress();

  std::weak_ptr<runtime::MovieClip> m_root;
  std::function<void(bool)> m_setPreloaderActive;
  std::function<void()> m_passOn;
  int m_totalFrameToLoad = 0;
  int m_frameLoaded = 0;
  double m_percentage = 0;
  bool m_interstitialSkip = false;
  std::shared_ptr<runtime::Timer> m_timerPreloader;
  runtime::Connection m_enterFrame;
  // The bar is a member of the root, not shared-owned: its listeners go with it.
  runtime::Connections m_listeners;
  unsigned m_intervalWaitLoadGame = 0;
};

}  // namespace game
