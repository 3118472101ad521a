/*
 * Takes a worn decoration back off the car. setData() fills the base's fields and starts the
 * carry; a drop off the car writes frame 1 into the shared DataVo::data, while a drop on it leaves
 * the entry as it was.
 */
#include "game/webgame/gameHelp/DressIngItemHelp.h"

#include "game/webgame/common/DataVo.h"
#include "game/webgame/common/MusicController.h"
#include "game/webgame/type/GameType.h"

namespace game {

void DressIngItemHelp::setData(const runtime::ClipPtr& container, const runtime::ClipPtr& car,
                               const runtime::ClipPtr& part) {
  m_container = container;
  m_car = car;
  m_part = part;
  if (!part) return;
  part->setMouseChildren(false);
  part->gotoAndStop(1);  // the car shows the part as not worn while it is carried
  m_partName = part->name();
  // The worn frame comes from the shared data because the clip itself has just been sent to frame
  // 1; a part without an entry also gives 1.
  auto worn = DataVo::data.find(m_partName);
  m_partIndex = worn != DataVo::data.end() ? worn->second : 1;
  startCarrying("Item" + m_partName.substr(m_partName.empty() ? 0 : m_partName.size() - 1));
}

void DressIngItemHelp::dropped(runtime::Point, bool onCar) {
  if (onCar) return;
  DataVo::data[m_partName] = 1;
  MusicController::getInstance().playSound(MusicNameDefined::btn_click, 1);
}

void DressIngItemHelp::restore() {
  if (m_part) m_part->setVisible(true);
}

}  // namespace game
