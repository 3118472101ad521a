/*
 * Shows the finished car with the gold total and answers three buttons. play() puts the car on the
 * chosen frame, wires the buttons and has FreshDressUtils add the worn decoration. Printing has
 * two paths: art with a "picture" child prints that picture and the car, other art prints the
 * whole stage with the controls hidden for the moment. The listeners live in one event map, which
 * dispose() empties.
 */
#include "game/steps/GameStep10.h"

#include "game/steps/FreshDressUtils.h"
#include "game/webgame/common/BusEventListener.h"
#include "game/webgame/common/DataVo.h"
#include "game/webgame/common/MusicController.h"
#include "game/webgame/common/ShareObjectManager.h"
#include "game/webgame/commonLink/Buttons.h"
#include "game/webgame/type/GameType.h"
#include "platform/print/PrintJob.h"
#include "runtime/display/Stage.h"
#include "runtime/text/TextField.h"

namespace game {

using runtime::Event;
using runtime::Listener;
using runtime::MouseEvent;

void GameStep10::play(const runtime::ClipPtr& main) {
  m_main = main;
  m_pet = main->child<runtime::MovieClip>("pet");
  if (m_pet) m_pet->gotoAndStop(DataVo::petNo);
  m_btnReplay = main->getChildByName("btnReplay");
  m_btnPreinter = main->getChildByName("btnPrint");
  m_btnMoreGame = main->getChildByName("btnMoreGame");
  m_eventMap.addListener(m_btnReplay, MouseEvent::CLICK, Listener::method(this, &GameStep10::onReplay));
  m_eventMap.addListener(m_btnPreinter, MouseEvent::CLICK, Listener::method(this, &GameStep10::onPrint));
  m_eventMap.addListener(m_btnMoreGame, MouseEvent::CLICK, Listener::method(this, &GameStep10::onMoreGame));
  if (auto text = main->child<runtime::TextField>("txtGold"))
    text->setText(ShareObjectManager::getInstance().goldText());
  FreshDressUtils::fresh(main);
  MusicController::getInstance().playSound(MusicNameDefined::CHEER, 1);  // the confetti falls in the art
}

void GameStep10::onReplay(Event&) {
  API::eventListener().send(GameType::NEXT_GAME, 0, std::string("stay"));
  MusicController::getInstance().playSound(MusicNameDefined::btn_click, 1);
}

void GameStep10::onMoreGame(Event&) {
  // The listener is attached to either kind of button, so without this return a BtnMoreGame would
  // have the request sent twice.
  if (std::dynamic_pointer_cast<BtnMoreGame>(m_btnMoreGame)) return;  // it sends the request itself
  API::eventListener().send(GameType::MORE_GAME);
  MusicController::getInstance().playSound(MusicNameDefined::btn_click, 1);
}

void GameStep10::onPrint(Event&) {
  MusicController::getInstance().playSound(MusicNameDefined::music_print, 1);
  printPicture();
}

// The page is the whole framed picture with the dressed car, on the user's paper turned
// on its side. Art without a "picture" gives the whole screen, its buttons hidden.
void GameStep10::printPicture() {
  auto* stage = m_main ? m_main->stage() : nullptr;
  if (!stage) return;
  platform::PrintJob job;
  // Leaving here is harmless to the screen, since nothing has been hidden yet.
  if (!job.start()) return;
  const platform::Paper paper = platform::Paper::ofUser().landscape();
  if (auto picture = m_main->getChildByName("picture")) {
    runtime::Rect area = picture->getBounds(stage);
    // The car may reach beyond the frame: a picture from x = 0 to 800 and a car reaching 850 give
    // an area 850 wide. Both bounds are taken in stage coordinates so that they can be joined.
    if (m_pet) area = area.united(m_pet->getBounds(stage));
    job.addPage({picture.get(), m_pet.get()}, area, paper);
  } else {
    std::vector<runtime::NodePtr> hidden;
    // Only controls visible now are noted, so one that was already hidden stays hidden after
    // printing.
    for (auto& name : m_hideNameList)
      if (auto n = m_main->getChildByName(name); n && n->visible()) {
        n->setVisible(false);
        hidden.push_back(n);
      }
    job.addPage({stage}, runtime::Rect{0, 0, stage->stageWidth(), stage->stageHeight()}, paper);
    // The controls return before the job is sent, which relies on addPage() having taken its
    // picture of the stage.
    for (auto& n : hidden) n->setVisible(true);
  }
  job.send();
}

void GameStep10::dispose() { m_eventMap.removeAllListener(); }

}  // namespace game
