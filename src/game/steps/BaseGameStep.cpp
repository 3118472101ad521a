/*
 * Runs the common life of a step, from play through pressing and dragging to the Next click that
 * ends it. A press on the stage hooks the per-frame tick to m_pet and listens for the release,
 * which takes both off again. Next leads to leave, which disposes the step and then announces
 * NEXT_GAME. All listeners go through m_eventMap, so dispose can drop them together.
 */
#include "game/steps/BaseGameStep.h"

#include <string>

#include "game/shell/GameMain.h"
#include "game/webgame/common/BusEventListener.h"
#include "game/webgame/common/CursorManager.h"
#include "game/webgame/common/MusicController.h"
#include "game/webgame/type/GameType.h"
#include "game/webgame/type/StepIndex.h"
#include "runtime/display/Stage.h"
#include "runtime/input/Application.h"
#include "runtime/time/Clock.h"
#include "runtime/trace/Trace.h"

namespace game {

using runtime::Event;
using runtime::Listener;
using runtime::MouseEvent;

void BaseGameStep::play(const runtime::ClipPtr& main) {
  findCommon(main);
  m_eventMap.addListener(m_nextBtn, MouseEvent::CLICK, Listener::method(this, &BaseGameStep::onNextClick));
  if (m_progressBar) {
    m_progressBar->setVisible(false);
    m_progressBar->init();
  }
  if (m_nextBtn) {
    m_nextBtn->setVisible(false);
    CursorManager::getInstance().addDynamic(m_nextBtn);
  }
  m_stage = main->stage();
  m_eventMap.addListener(stageDispatcher(), MouseEvent::MOUSE_DOWN, Listener::method(this, &BaseGameStep::onMouseDown));
  showStoredGold();
  m_startTime = runtime::Clock::instance().now();
}

std::shared_ptr<runtime::EventDispatcher> BaseGameStep::stageDispatcher() const {
  return m_stage ? m_stage->shared_from_this() : nullptr;
}

void BaseGameStep::onMouseDown(Event&) {
  // Once m_hasComplete is set, a press no longer starts the per-frame work, though its release is
  // still followed.
  if (!m_hasComplete)
    m_eventMap.addListener(m_pet, Event::ENTER_FRAME, Listener::method(this, &BaseGameStep::onEnterFrameTick));
  m_eventMap.addListener(stageDispatcher(), MouseEvent::MOUSE_UP, Listener::method(this, &BaseGameStep::onMouseUp));
}

void BaseGameStep::onMouseUp(Event&) {
  m_eventMap.removeListener(stageDispatcher(), MouseEvent::MOUSE_UP, Listener::method(this, &BaseGameStep::onMouseUp));
  stopEnterFrame();
}

void BaseGameStep::stopEnterFrame() {
  m_eventMap.removeListener(m_pet, Event::ENTER_FRAME, Listener::method(this, &BaseGameStep::onEnterFrameTick));
}

void BaseGameStep::onNextClick(Event&) {
  // With no GameMain the index is -1, which matches no step, so the click leaves directly.
  int current = GameMain::INS ? GameMain::INS->currentStep() : -1;
  runtime::trace("current step in BaseGameStep : " + std::to_string(current));
  if (current == step::kFrontRinse && GameMain::INS) {
    // The hook may call back much later, after an interstitial, so it holds the step weakly; if
    // the step is gone by then, nothing happens.
    std::weak_ptr<BaseGameStep> weak = weakSelf(this);
    GameMain::INS->hooks().beforeNextOfFrontRinse([weak] {
      if (auto self = weak.lock()) self->leave();
    });
    return;
  }
  leave();
}

// The step is disposed before the event goes out, so none of its listeners are left while the next
// step opens. The m_disposed check keeps a second call from sending NEXT_GAME twice and skipping a
// step.
void BaseGameStep::leave() {
  if (m_disposed) return;
  MusicController::getInstance().playSound(MusicNameDefined::btn_hide, 1);
  dispose();
  API::eventListener().send(GameType::NEXT_GAME);
}

void BaseGameStep::dispose() {
  // StepSequencer::change also disposes the open step, so a step that left through Next gets here
  // twice; the second call returns at once.
  if (m_disposed) return;
  m_disposed = true;
  m_eventMap.removeAllListener();
  CursorManager::getInstance().clearAllDynamic();
  CursorManager::getInstance().addHandsItem(nullptr);
}

}  // namespace game
