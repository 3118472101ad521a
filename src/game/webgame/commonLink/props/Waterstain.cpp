#include "game/webgame/commonLink/props/Waterstain.h"

namespace game {

runtime::ClipPtr Waterstain::running() const {
  auto a = child<runtime::MovieClip>("a");
  return a ? a->child<runtime::MovieClip>("a") : nullptr;
}

void Waterstain::constructed() {
  if (auto run = running()) run->gotoAndStop(1);
}

// A stain is not there before the water: it waits unseen for the rinse. Hidden on
// arrival, not when made, so that the art's placement still puts it in its place.
void Waterstain::joinedStage() {
  if (m_arrived) return;
  m_arrived = true;
  setAlpha(0);
}

void Waterstain::show() {
  if (auto run = running()) run->gotoAndPlay(1);
}

}  // namespace game
