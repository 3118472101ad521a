/*
 * Wires the title screen once its animation reaches the last frame, and turns a press of Play into
 * one NEXT_GAME message on the bus. Control runs from play through the frame hook to wirePlay,
 * then from onPlayClick, by way of GameMain's beforePlay hook when there is a GameMain, to goOn.
 * Callbacks handed to others hold the step weakly, so they do nothing once it is destroyed.
 */
#include "game/steps/HomeGameStep.h"

#include "game/shell/GameMain.h"
#include "game/steps/Answers.h"
#include "game/webgame/common/BusEventListener.h"
#include "game/webgame/common/MusicController.h"
#include "game/webgame/type/GameType.h"
#include "runtime/trace/Trace.h"

namespace game {

using runtime::Listener;
using runtime::MouseEvent;

void HomeGameStep::play(const runtime::ClipPtr& main) {
  m_stepMC = main->child<runtime::MovieClip>("stepMC");
  if (!m_stepMC) return;
  std::weak_ptr<HomeGameStep> weak = weakSelf(this);
  m_hook = m_stepMC->onFrame(m_stepMC->totalFrames(), [weak] {
    if (auto self = weak.lock()) self->wirePlay();
  });
  // A title already resting on its last frame (a one-frame animation) is wired at once.
  if (m_stepMC->currentFrame() == m_stepMC->totalFrames() && !m_stepMC->isPlaying()) wirePlay();
}

void HomeGameStep::wirePlay() {
  m_stepMC->stop();
  // The frame hook and the direct call in play both lead here; a second pass must not add the
  // click listener and the tap answers again.
  if (m_btnPlay) return;
  m_btnPlay = m_stepMC->getChildByName("btnPlay");
  m_eventMap.addListener(m_btnPlay, MouseEvent::CLICK, Listener::method(this, &HomeGameStep::onPlayClick));
  m_answers.add(m_stepMC->getChildByName("car"), answers::wiggle(), MusicNameDefined::HONK);
  m_answers.add(m_stepMC->getChildByName("sun"), answers::wiggle(), MusicNameDefined::GIGGLE);
}

void HomeGameStep::onPlayClick(runtime::Event&) {
  if (m_leaving) return;
  m_leaving = true;
  std::weak_ptr<HomeGameStep> weak = weakSelf(this);
  auto goOnLater = [weak] {
    if (auto self = weak.lock()) self->goOn();
  };
  if (GameMain::INS) GameMain::INS->hooks().beforePlay(goOnLater);
  else goOn();
}

void HomeGameStep::goOn() {
  // The hook may let the flow go on more than once, or after the step has gone.
  if (m_gone) return;
  // Set before the send because the bus delivers synchronously: a handler may dispose of this
  // step, or lead back here, before send returns.
  m_gone = true;
  runtime::trace("nextGame");
  API::eventListener().send(GameType::NEXT_GAME);
  MusicController::getInstance().playSound(MusicNameDefined::btn_click, 1);
}

void HomeGameStep::dispose() {
  m_gone = true;
  m_eventMap.removeAllListener();
  m_answers.dispose();
  m_btnPlay.reset();
  // A hook id of 0 stands for no hook, so a dispose before play, or a second dispose, skips the
  // removal.
  if (m_stepMC && m_hook) m_stepMC->removeHook(m_hook);
  m_hook = 0;
}

}  // namespace game
