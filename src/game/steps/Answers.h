#pragma once
// The motions with which the steps answer a tap, as the game's numbers give them.
#include "game/data/GameData.h"
#include "game/webgame/gameHelp/TapAnswer.h"

namespace game::answers {

inline TapAnswer::Motion wiggle() {
  const auto& a = GameData::get().answers;
  return {TapAnswer::Motion::Kind::Wiggle, a.wiggleDegrees, a.wiggleSeconds};
}
inline TapAnswer::Motion bounce() {
  const auto& a = GameData::get().answers;
  return {TapAnswer::Motion::Kind::Bounce, a.hop, a.bounceSeconds};
}
inline TapAnswer::Motion shake() {
  const auto& a = GameData::get().answers;
  return {TapAnswer::Motion::Kind::Shake, a.shake, a.shakeSeconds};
}

}  // namespace game::answers
