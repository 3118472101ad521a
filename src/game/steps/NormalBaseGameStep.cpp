/*
 * Gives derived steps a common opening and exit: play finds the shared controls, hides the next
 * button and progress bar and notes the start time, and a tap on next disposes the step before
 * NEXT_GAME goes out.
 */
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
  m_eventMap.addListener(m_nextBtn, MouseEvent::CLICK, Listener::method(this, &NormalBaseGameStep::onNextClick));
  if (m_progressBar) {
    m_progressBar->setVisible(false);
    m_progressBar->init();
  }
  if (m_nextBtn) m_nextBtn->setVisible(false);
  showStoredGold();
  m_startTime = runtime::Clock::instance().now();
}

void NormalBaseGameStep::onNextClick(Event&) {
  if (m_disposed) return;
  MusicController::getInstance().playSound(MusicNameDefined::btn_hide, 1);
  // The call is virtual, so a derived step's own cleanup runs before the flow moves on.
  dispose();
  API::eventListener().send(GameType::NEXT_GAME);
}

void NormalBaseGameStep::dispose() {
  if (m_disposed) return;
  m_disposed = true;
  m_eventMap.removeAllListener();
}

}  // namespace game
