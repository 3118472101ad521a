#pragma once
#include "game/webgame/interfaces/IDispose.h"
#include "runtime/display/MovieClip.h"

namespace game {

// A wet stain on the car. Its child "a" holds a clip "a": the water running in it.
class Waterstain : public runtime::MovieClip, public IDispose {
 public:
  // Plays the running water from its first frame.
  void show();
  void dispose() override {}

  double washTime = 0;

 protected:
  void constructed() override;
  void joinedStage() override;

 private:
  bool m_arrived = false;
  runtime::ClipPtr running() const;
};

}  // namespace game
