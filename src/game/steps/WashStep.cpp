/*
 * Runs the tool, foam layer and ending that the washing steps share. takeTool binds a child of the
 * main clip to the pointer, handOver passes it to the cursor manager and starts the hint, and
 * presses then set its finger flag. complete ends the work once, and dispose gives the tool back
 * to the stage. takeBubbleLayer has to come before placeBubble, which does nothing without a
 * layer.
 */
#include "game/steps/WashStep.h"

#include "game/webgame/common/BusEventListener.h"
#include "game/webgame/common/CursorManager.h"
#include "game/webgame/common/DataVo.h"
#include "game/webgame/commonLink/component/Bubble.h"
#include "game/webgame/type/GameType.h"
#include "runtime/clips/ClipLibrary.h"
#include "runtime/core/Random.h"
#include "runtime/display/Stage.h"
#include "runtime/input/Application.h"

namespace game {

void WashStep::takeTool(const std::string& name) {
  m_tool = m_main->child<WashTool>(name);
  // Without the tool the system pointer stays visible, as the hide comes last.
  if (!m_tool) return;
  m_tool->setMouseEnabled(false);
  m_tool->setMouseChildren(false);
  if (auto* stage = m_main->stage()) stage->attachToPointer(m_tool);
  runtime::Mouse::hide();
}

void WashStep::handOver() {
  if (!m_tool) return;
  CursorManager::getInstance().addHandsItem(m_tool);
  m_hint.start(m_tool);
}

runtime::ClipPtr WashStep::workClip(const std::string& name, bool toChosenCar) {
  auto clip = m_main->child<runtime::MovieClip>(name);
  // The chosen car's number serves as the frame number, so the clip shows the part for that car.
  if (clip && toChosenCar) clip->gotoAndStop(DataVo::petNo);
  return clip;
}

void WashStep::takeBubbleLayer() {
  m_bubbleLayer = m_main->getChildByName("blankMC");
  if (!m_bubbleLayer) return;
  m_bubbleLayer->setMouseEnabled(false);
  if (auto layer = std::dynamic_pointer_cast<runtime::DisplayObjectContainer>(m_bubbleLayer))
    layer->setMouseChildren(false);
}

void WashStep::placeBubble(runtime::Point at) {
  auto layer = std::dynamic_pointer_cast<runtime::DisplayObjectContainer>(m_bubbleLayer);
  if (!layer) return;
  auto bubble = std::dynamic_pointer_cast<Bubble>(runtime::ClipLibrary::instance().createClip("Bubble"));
  if (!bubble) return;
  bubble->setX(at.x);
  bubble->setY(at.y);
  // The cast drops the fraction: a random value of 0.6 gives 1 + 2 = look 3.
  bubble->setShowNum(1 + static_cast<int>(4 * runtime::random()));
  const double scale = 0.5 + runtime::random();
  // One scale serves both axes, so the bubble keeps its proportions.
  bubble->setScaleX(scale);
  bubble->setScaleY(scale);
  layer->addChild(bubble);
}

void WashStep::onMouseDown(runtime::Event& e) {
  BaseGameStep::onMouseDown(e);
  m_hint.stop();
  if (m_tool) m_tool->setIsMouseDown(true);
}

void WashStep::onMouseUp(runtime::Event& e) {
  BaseGameStep::onMouseUp(e);
  if (m_tool) m_tool->setIsMouseDown(false);
}

void WashStep::complete() {
  // Work may be found finished on more than one frame, and the gold must be added only once.
  if (m_ended) return;
  m_ended = true;
  // The time is set before getGold is called, because an award such as the rinse step's is worked
  // out from it.
  setCostTime(elapsedSeconds());
  API::eventListener().send(GameType::EFFECT, EffectType::ADD_GOLD);
  setScroe(getGold());
  showNext();
}

void WashStep::dispose() {
  m_hint.stop();
  BaseGameStep::dispose();
  stopEnterFrame();
  if (m_tool) {
    // The stage is asked of the tool itself, so a tool that is no longer on one skips the detach.
    // The finger flag is cleared either way.
    if (auto* stage = m_tool->stage()) stage->detachFromPointer(m_tool.get());
    m_tool->setIsMouseDown(false);
  }
}

}  // namespace game
