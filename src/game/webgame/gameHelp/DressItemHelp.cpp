/*
 * Starts a drag from a palette clip, whose current frame supplies the names the caller leaves out.
 * The palette is hidden by alpha alone and comes back through restore(), which runs before
 * dropped(). A drop off the car sends no choice.
 */
#include "game/webgame/gameHelp/DressItemHelp.h"

#include "game/webgame/common/MusicController.h"
#include "game/webgame/gameHelp/ParamEvent.h"
#include "game/webgame/type/GameType.h"

namespace game {

void DressItemHelp::setData(const runtime::ClipPtr& container, const runtime::ClipPtr& car,
                            const runtime::ClipPtr& palette, int partIndex, std::string partName,
                            std::string className) {
  m_container = container;
  m_car = car;
  m_palette = palette;
  m_partIndex = partIndex;
  // With the palette on frame 3 and both names empty, the part is "item3" and the class "Item3";
  // without a palette the number is 1.
  const std::string type = palette ? std::to_string(palette->currentFrame()) : "1";
  m_partName = partName.empty() ? "item" + type : std::move(partName);
  if (className.empty()) className = "Item" + type;
  if (m_palette) {
    // Still in place and still taking input itself: the release over it is its tap.
    m_palette->setMouseChildren(false);
    m_palette->setAlpha(0);
  }
  startCarrying(className);
}

void DressItemHelp::dropped(bool onCar) {
  if (!onCar) return;
  ParamEvent choice(ParamEvent::PARAM_EVENT, m_partIndex, m_partName);
  dispatchEvent(choice);
  MusicController::getInstance().playSound(MusicNameDefined::btn_click, 1);
}

void DressItemHelp::restore() {
  if (m_palette) m_palette->setAlpha(1);
}

}  // namespace game
