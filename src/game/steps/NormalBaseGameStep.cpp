#include "game/steps/NormalBaseGameStep.h"

#include "game/webgame/common/BusEventListener.h"
#include "game/webgame/common/MusicController.h"
#include "game/webgame/type/GameType.h"
#include "runtime/input/Application.h"
#include "runtime/time/Clock.h"

namespace game {

using runtime::Event;
using runtime::Listener;
using runtime::MouseEvent;

void NormalBaseGameStep::play(const runtime::ClipPtr& main) {
  findCommon(main);
  if (m_nextBtn) m_eventMap.addListener(m_nextBtn, MouseEvent::CLICK, Listener::method(this, &NormalBaseGameStep::__nextClick));
  if (m_progressBar) {
    m_progressBar->setVisible(false);
    m_progressBar->init();
  }
  if (m_nextBtn) m_nextBtn->setVisible(false);
  showStoredGold();
  m_startTime = runtime::Clock::instance().now();
}

void NormalBaseGameStep::showProgessBar() {
  if (m_isShow || m_isShowProgressBar || !m_progressBar) return;
  m_isShowProgressBar = true;
  m_progressBar->show();
  m_progressBar->setValue(0);
}

void NormalBaseGameStep::showNext() {
  if (m_isShow) return;
  m_isShow = m_runEnd = true;
  m_costTime = elapsedSeconds();
  runtime::Mouse::show();
  if (m_progressBar) m_progressBar->hide();
  if (m_nextBtn) {
    m_nextBtn->setVisible(true);
    if (auto clip = std::dynamic_pointer_cast<runtime::MovieClip>(m_nextBtn)) clip->gotoAndPlay(1);
  }
  MusicController::getInstance().playSound(MusicNameDefined::BTN_show, 1);
}

void NormalBaseGameStep::__nextClick(Event&) {
  if (m_disposed) return;
  if (m_nextBtn) m_eventMap.removeListener(m_nextBtn, MouseEvent::CLICK, Listener::method(this, &NormalBaseGameStep::__nextClick));
  MusicController::getInstance().playSound(MusicNameDefined::btn_hide, 1);
  dispose();
  API::eventListener().send(GameType::NEXT_GAME);
}

void NormalBaseGameStep::dispose() {
  if (m_disposed) return;
  m_disposed = true;
  m_eventMap.removeAllListener();
}

}  // namespace game
