#include "game/webgame/commonLink/component/Bubble.h"

namespace game {

void Bubble::constructed() { setShowNum(1); }

void Bubble::setShowNum(int look) {
  m_showNum = look;
  if (auto content = child<runtime::MovieClip>("content")) content->gotoAndStop(look);
}

// Foam never takes the pointer: presses go through it to the stage.
void Bubble::joinedStage() {
  setMouseEnabled(false);
  setMouseChildren(false);
}

// Transparent from its arrival (the art's placement has put it in its place by then).
void Drip::joinedStage() {
  if (m_arrived) return;
  m_arrived = true;
  setAlpha(0);
}

}  // namespace game
