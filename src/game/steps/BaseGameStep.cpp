#include "game/steps/BaseGameStep.h"

#include <string>

#include "game/shell/GameMain.h"
#include "game/webgame/common/BusEventListener.h"
#include "game/webgame/common/CursorManager.h"
#include "game/webgame/common/MusicController.h"
#include "game/webgame/type/GameType.h"
#include "runtime/core/Runtime.h"
#include "runtime/display/Stage.h"
#include "runtime/input/Application.h"
#include "runtime/time/Clock.h"

namespace game {

using runtime::Event;
using runtime::Listener;
using runtime::MouseEvent;

void BaseGameStep::play(const runtime::ClipPtr& main) {
  findCommon(main);
  if (m_nextBtn) m_nextBtn->addEventListener(MouseEvent::CLICK, held(&BaseGameStep::onNextClick));
  if (m_progressBar) {
    m_progressBar->setVisible(false);
    m_progressBar->init();
  }
  if (m_nextBtn) {
    m_nextBtn->setVisible(false);
    CursorManager::getInstance().addDynamic(m_nextBtn);
  }
  m_stage = main->stage();
  if (m_stage) m_stage->addEventListener(MouseEvent::MOUSE_DOWN, held(&BaseGameStep::onMouseDown));
  showStoredGold();
  m_startTime = runtime::Clock::instance().now();
}

// The stage and the car outlive the step: their listeners hold it weakly, so that a step
// left open when the run ends leaves only lapsed listeners. They compare equal to
// Listener::method(this, m), which removes them.
Listener BaseGameStep::held(void (BaseGameStep::*m)(Event&)) {
  if (auto self = weak_from_this().lock()) return Listener::weakMethod(self, m);
  return Listener::method(this, m);
}

void BaseGameStep::onMouseDown(Event&) {
  if (!m_hasComplete && m_pet) m_pet->addEventListener(Event::ENTER_FRAME, held(&BaseGameStep::onEnterFrameTick));
  if (m_stage) m_stage->addEventListener(MouseEvent::MOUSE_UP, held(&BaseGameStep::onMouseUp));
}

void BaseGameStep::onMouseUp(Event&) {
  if (m_stage) m_stage->removeEventListener(MouseEvent::MOUSE_UP, Listener::method(this, &BaseGameStep::onMouseUp));
  stopEnterFrame();
}

void BaseGameStep::stopEnterFrame() {
  if (m_pet) m_pet->removeEventListener(Event::ENTER_FRAME, Listener::method(this, &BaseGameStep::onEnterFrameTick));
}

void BaseGameStep::onNextClick(Event&) {
  int current = GameMain::INS ? GameMain::INS->currentStep() : -1;
  runtime::trace("current step in BaseGameStep : " + std::to_string(current));
  if (current == 6 && GameMain::INS) {
    std::weak_ptr<BaseGameStep> weak = weak_from_this();
    GameMain::INS->hooks().beforeNextAtStep6([weak] {
      if (auto self = weak.lock()) self->leave();
    });
    return;
  }
  leave();
}

void BaseGameStep::leave() {
  if (m_disposed) return;
  if (m_nextBtn) m_nextBtn->removeEventListener(MouseEvent::CLICK, Listener::method(this, &BaseGameStep::onNextClick));
  MusicController::getInstance().playSound(MusicNameDefined::btn_hide, 1);
  dispose();
  API::eventListener().send(GameType::NEXT_GAME);
}

void BaseGameStep::dispose() {
  if (m_disposed) return;
  m_disposed = true;
  if (m_stage) {
    m_stage->removeEventListener(MouseEvent::MOUSE_DOWN, Listener::method(this, &BaseGameStep::onMouseDown));
    m_stage->removeEventListener(MouseEvent::MOUSE_UP, Listener::method(this, &BaseGameStep::onMouseUp));
  }
  if (m_nextBtn) m_nextBtn->removeEventListener(MouseEvent::CLICK, Listener::method(this, &BaseGameStep::onNextClick));
  // Every subclass stops the per-frame work in its dispose; stopping it here too keeps
  // a listener from outliving the step.
  stopEnterFrame();
  CursorManager::getInstance().clearAllDynamic();
  CursorManager::getInstance().addHandsItem(nullptr);
}

}  // namespace game
