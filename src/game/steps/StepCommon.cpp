/*
 * Finds the clips that steps share, drives the progress bar and gold counter, and closes a step
 * once its work is done. findCommon comes first, because the gold counter is looked up in the main
 * clip it stores. showNext raises m_isShow, and from then on neither it nor showProgessBar does
 * anything.
 */
#include <algorithm>
#include <climits>
#include <cmath>

#include "game/steps/BaseGameStep.h"
#include "game/webgame/common/DataVo.h"
#include "game/webgame/common/MusicController.h"
#include "game/webgame/common/ShareObjectManager.h"
#include "game/webgame/type/GameType.h"
#include "game/webgame/utils/TextUpUtis.h"
#include "runtime/input/Application.h"
#include "runtime/text/TextField.h"
#include "runtime/time/Clock.h"

namespace game {

void StepCommon::findCommon(const runtime::ClipPtr& main) {
  m_main = main;
  m_pet = main->child<runtime::MovieClip>("pet");
  if (m_pet) m_pet->gotoAndStop(DataVo::petNo);
  m_nextBtn = main->getChildByName("btnNext");
  m_progressBar = main->child<ProgressBar>("progressBar");
}

int StepCommon::elapsedSeconds() const {
  // Whole seconds, rounded down: 1999 ms after the start still counts as 1.
  return static_cast<int>(std::floor((runtime::Clock::instance().now() - m_startTime) / 1000.0));
}

void StepCommon::showStoredGold() {
  if (auto text = m_main->child<runtime::TextField>("txtGold"))
    text->setText(ShareObjectManager::getInstance().goldText());
}

void StepCommon::showProgessBar() {
  // A repeated call must not reach setValue(0), which would wipe the progress already shown.
  if (m_isShow || m_isShowProgressBar || !m_progressBar) return;
  m_isShowProgressBar = true;
  m_progressBar->show();
  m_progressBar->setValue(0);
}

void StepCommon::showNext() {
  // A second call would overwrite the cost time with a later one and replay the button sound.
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

void StepCommon::setScroe(int value, bool playSound) {
  auto& store = ShareObjectManager::getInstance();
  // Wide enough that a sum near the top of int saturates instead of wrapping.
  long long sum = static_cast<long long>(store.gold()) + value;
  // The sum never goes below zero: 50 gold and a value of -80 store 0. The store is written before
  // the counter is refreshed, since showStoredGold reads the amount back from it.
  store.setShareData(SaveType::SCROE, std::clamp<long long>(sum, 0, INT_MAX));
  showStoredGold();
  // One ring of coins per award: an endless gold sound would never stop.
  if (playSound) MusicController::getInstance().playSound(MusicNameDefined::ADD_GOLD, 1);
  TextUpUtis::addText(value);
}

}  // namespace game
