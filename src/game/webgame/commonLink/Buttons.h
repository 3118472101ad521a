#pragma once
#include "runtime/display/MovieClip.h"
#include "runtime/events/Event.h"

namespace game {

// The music on/off button: frame 1 shows music on, frame 2 off. Its first write of the
// switch, when it is made, starts the background music.
class MusicButton : public runtime::MovieClip {
 public:
  void refresh();

 protected:
  void constructed() override;

 private:
  void onClick(runtime::Event& e);
};

// Asks for the more-games catalogue wherever it is placed; plays no sound.
class BtnMoreGame : public runtime::MovieClip {
 protected:
  void constructed() override;

 private:
  void onClick(runtime::Event& e);
};

// A picture of the car that moves itself to the chosen car's frame.
class SelectedCarClip : public runtime::MovieClip {
 protected:
  void constructed() override;
};

// An invisible element of the art (hit areas, foam boxes). Made transparent when it first
// joins a stage: faded when made, it would be claimed from its placement, which is set
// after the making, and stand at its parent's origin.
class HiddenClip : public runtime::MovieClip {
 protected:
  void joinedStage() override {
    if (m_arrived) return;
    m_arrived = true;
    setAlpha(0);
  }

 private:
  bool m_arrived = false;
};

}  // namespace game
