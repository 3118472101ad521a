/*
 * Fills the loading bar by counting frames and hands over to the game once two conditions meet.
 * Each ENTER_FRAME adds one to the frame count and redraws; at 100 percent the frame listener
 * gives way to a one-second interval. Separately, a one-shot timer of delaycount seconds sets
 * m_interstitialSkip, and the interval's ticks do nothing until that flag is up. So a slow frame
 * rate delays the hand-over, while a fast one cannot bring it before the timer.
 */
#include "game/shell/LoadingBar.h"

#include <cmath>
#include <string>

#include "runtime/display/Stage.h"
#include "runtime/text/TextField.h"

namespace game {

using runtime::Event;
using runtime::Listener;

LoadingBar::~LoadingBar() {
  // The interval's callback captures a bare this, so it must not outlive the bar; an id of 0 means
  // none is running.
  if (m_intervalWaitLoadGame) runtime::clearInterval(m_intervalWaitLoadGame);
  if (m_timerPreloader) m_timerPreloader->stop();
}

void LoadingBar::start(const runtime::ClipPtr& root, std::function<void(bool)> setPreloaderActive,
                       std::function<void()> passOn) {
  m_root = root;
  m_setPreloaderActive = std::move(setPreloaderActive);
  m_passOn = std::move(passOn);
  m_frameLoaded = m_totalFrameToLoad = 0;
  m_percentage = 0;
  m_interstitialSkip = false;
  showProgress();
  if (auto content = root->child<runtime::DisplayObjectContainer>("bar_content"))
    if (auto text = content->child<runtime::TextField>("Loader_txt")) text->setText("");
  m_setPreloaderActive(true);
  m_timerPreloader = std::make_shared<runtime::Timer>(delaycount * 1000.0, 1);
  m_listeners += m_timerPreloader->addEventListener(runtime::TimerEvent::TIMER_COMPLETE,
                                                    Listener::rawMethod(this, &LoadingBar::onTimerDone));
  m_timerPreloader->start();
  m_enterFrame = root->addEventListener(Event::ENTER_FRAME, Listener::rawMethod(this, &LoadingBar::onEnterFrame));
  m_listeners += m_enterFrame;
}

void LoadingBar::showProgress() {
  auto root = m_root.lock();
  if (!root) return;
  auto content = root->child<runtime::DisplayObjectContainer>("bar_content");
  if (!content) return;
  // At frame count 0 the label is left alone, so the call from start only sets the bar's scale to
  // 0.
  if (auto text = content->child<runtime::TextField>("Loader_txt"); text && m_frameLoaded > 0)
    text->setText(std::to_string(static_cast<int>(std::floor(m_percentage * 100))) + "%");
  if (auto loadbar = content->child<runtime::DisplayObjectContainer>("loadbar"))
    if (auto bar = loadbar->getChildByName("bar")) bar->setScaleX(m_percentage);
}

void LoadingBar::onEnterFrame(Event&) {
  auto root = m_root.lock();
  if (!root) return;
  try {
    double fps = root->stage() ? root->stage()->frameRate() : 24.0;
    // The target follows the stage's current rate: at 24 frames a second it is 120, so frame 60
    // gives 0.5 and shows "50%".
    m_totalFrameToLoad = static_cast<int>(fps * delaycount);
    m_frameLoaded += 1;
    m_percentage = static_cast<double>(m_frameLoaded) / m_totalFrameToLoad;
    showProgress();
    if (std::floor(m_percentage * 100) >= 100) {
      // Without this disconnect every later frame would start another interval and overwrite the
      // only id kept for clearing it.
      m_enterFrame.disconnect();
      m_intervalWaitLoadGame = runtime::setInterval([this] { onIntervalTick(); }, 1000);
    }
  } catch (...) {
    // A failed update loses only this frame; the next frame tries again.
  }
}

void LoadingBar::onTimerDone(Event&) {
  m_setPreloaderActive(false);
  m_interstitialSkip = true;
}

void LoadingBar::onIntervalTick() {
  if (!m_interstitialSkip) return;
  m_setPreloaderActive(false);
  runtime::clearInterval(m_intervalWaitLoadGame);
  // The id is zeroed before m_passOn runs, and no member is touched after that call.
  m_intervalWaitLoadGame = 0;
  if (m_passOn) m_passOn();
}

}  // namespace game
