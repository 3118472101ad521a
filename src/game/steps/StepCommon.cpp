#include <cmath>

#include "game/steps/BaseGameStep.h"
#include "game/webgame/common/DataVo.h"
#include "game/webgame/common/MusicController.h"
#include "game/webgame/common/ShareObjectManager.h"
#include "game/webgame/type/GameType.h"
#include "game/webgame/utils/TextUpUtis.h"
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
  return static_cast<int>(std::floor((runtime::Clock::instance().now() - m_startTime) / 1000.0));
}

void StepCommon::showStoredGold() {
  if (auto text = m_main->child<runtime::TextField>("txtGold"))
    text->setText(ShareObjectManager::getInstance().goldText());
}

void StepCommon::setScroe(int value, bool playSound) {
  auto& store = ShareObjectManager::getInstance();
  store.setShareData(SaveType::SCROE, store.gold() + value);
  showStoredGold();
  // One ring of coins per award: an endless gold sound would never stop.
  if (playSound) MusicController::getInstance().playSound(MusicNameDefined::ADD_GOLD, 1);
  TextUpUtis::addText(value);
}

}  // namespace game
