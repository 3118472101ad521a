/*
 * Lets the player jump to a step from a sliding panel. The button looks up its sibling panel at
 * each click and calls show() or hide() by the panel's isShow; a click on an item sends the number
 * in its name as a SKIP request and slides the panel away. isShow changes when a slide starts, not
 * when it ends, so a click on the button during a slide turns it round. The ad banner is hidden on
 * show() and brought back on hide().
 */
#include "game/webgame/commonLink/SkipStepPanel.h"

#include <string>

#include "game/shell/GameMain.h"
#include "game/webgame/common/BusEventListener.h"
#include "game/webgame/common/CursorManager.h"
#include "game/webgame/common/MusicController.h"
#include "game/webgame/gameHelp/ElasticBtnHelps.h"
#include "game/webgame/type/GameType.h"
#include "runtime/tween/Tween.h"

namespace game {

using runtime::Event;
using runtime::Listener;
using runtime::MouseEvent;
using runtime::TweenProp;
using runtime::Tweens;

void SkipStepPanel::constructed() {
  auto self = std::static_pointer_cast<SkipStepPanel>(shared_from_this());
  for (auto& child : *children()) {
    auto item = std::dynamic_pointer_cast<runtime::MovieClip>(child);
    // A search limited to position 0 matches only at the start of the name, so movie clips named
    // "p..." become items and other children are left alone.
    if (!item || item->name().rfind("p", 0) != 0) continue;
    item->setButtonMode(true);
    item->setMouseChildren(false);
    runtime::lifelong(item->addEventListener(MouseEvent::CLICK, Listener::method(this, &SkipStepPanel::onItemClick)));
    auto elastic = std::make_unique<ElasticBtnHelps>();
    elastic->setData(item);
    m_list.push_back(std::move(elastic));
  }
  // The elastic helpers are disposed at the first removal from the stage, and the list then stays
  // empty.
  runtime::lifelong(addEventListener(Event::REMOVED_FROM_STAGE,
                                     Listener::method(this, &SkipStepPanel::onRemovedFromStage), {.once = true}));
  CursorManager::getInstance().addStatic(self);
}

void SkipStepPanel::onItemClick(Event& e) {
  auto* item = dynamic_cast<runtime::DisplayObject*>(e.currentTarget());
  if (!item) return;
  // "p7" gives 7. If what follows the first letter does not start with a number, stoi throws and
  // the click is ignored.
  std::string rest = item->name().substr(1);
  int index = 0;
  try {
    index = std::stoi(rest);
  } catch (...) {
    return;
  }
  API::eventListener().send(GameType::SKIP, index);
  hide();
}

void SkipStepPanel::show() {
  if (!isShow) MusicController::getInstance().playSound(MusicNameDefined::PANEL_WHOOSH, 1);
  setAlpha(0);
  setVisible(true);
  auto self = shared_from_this();
  Tweens::to(self, kSlideSeconds, {{TweenProp::Alpha, 1.0}});
  runtime::TweenOptions back;
  back.ease = runtime::easing::backOut;
  Tweens::to(self, kSlideSeconds, {{TweenProp::Y, kShownY}}, back);
  isShow = true;
  if (GameMain::INS) GameMain::INS->setAdBannerVisible(false);
}

void SkipStepPanel::hide() {
  if (isShow) MusicController::getInstance().playSound(MusicNameDefined::PANEL_WHOOSH, 1);
  runtime::TweenOptions back;
  back.ease = runtime::easing::backOut;
  // Only the place is tweened: the panel stays visible up at y = -510, and show() resets its alpha
  // for the next fade.
  Tweens::to(shared_from_this(), kSlideSeconds, {{TweenProp::Y, kHiddenY}}, back);
  isShow = false;
  if (GameMain::INS) GameMain::INS->setAdBannerVisible(true);
}

void SkipStepPanel::onRemovedFromStage(Event&) {
  while (!m_list.empty()) {
    m_list.front()->dispose();
    m_list.erase(m_list.begin());
  }
}

void SkipBtn::constructed() {
  auto self = std::static_pointer_cast<SkipBtn>(shared_from_this());
  runtime::lifelong(addEventListener(MouseEvent::CLICK, Listener::method(this, &SkipBtn::onClick)));
  setButtonMode(true);
  setMouseChildren(false);
  CursorManager::getInstance().addStatic(self);
}

void SkipBtn::onClick(Event&) {
  if (!parent() || !onStage()) return;
  auto panel = std::dynamic_pointer_cast<SkipStepPanel>(parent()->getChildByName("skipPanel"));
  if (!panel) return;
  if (panel->isShow) {
    if (GameMain::INS) GameMain::INS->setAdBannerVisible(true);
    panel->hide();
  } else {
    panel->show();
  }
}

}  // namespace game
