/*
 * Ties three clips to shared game state as they are made: a music switch whose frame follows the
 * controller, a button that sends a request through API::eventListener(), and a picture set to the
 * chosen car.
 */
#include "game/webgame/commonLink/Buttons.h"

#include "game/webgame/common/BusEventListener.h"
#include "game/webgame/common/DataVo.h"
#include "game/webgame/common/MusicController.h"
#include "game/webgame/type/GameType.h"

namespace game {

using runtime::Listener;
using runtime::MouseEvent;

void MusicButton::constructed() {
  setButtonMode(true);
  setMouseChildren(false);
  runtime::lifelong(addEventListener(MouseEvent::CLICK, Listener::method(this, &MusicButton::onClick)));
  auto& music = MusicController::getInstance();
  // The same value is written back for the setter's effect, and only while no background channel
  // exists.
  if (!music.hasBackgroundChannel()) music.setIsRunning(music.isRunning());
  refresh();
}

void MusicButton::refresh() { gotoAndStop(MusicController::getInstance().isRunning() ? 1 : 2); }

void MusicButton::onClick(runtime::Event&) {
  auto& music = MusicController::getInstance();
  music.setIsRunning(!music.isRunning());
  refresh();
}

void BtnMoreGame::constructed() {
  setButtonMode(true);
  setMouseChildren(false);
  runtime::lifelong(addEventListener(MouseEvent::CLICK, Listener::method(this, &BtnMoreGame::onClick)));
}

void BtnMoreGame::onClick(runtime::Event&) { API::eventListener().send(GameType::MORE_GAME); }

// petNo is read once here: a later choice does not move the clip.
void SelectedCarClip::constructed() { gotoAndStop(DataVo::petNo); }

}  // namespace game
