#pragma once
#include "game/webgame/gameHelp/TapAnswer.h"
#include "game/webgame/interfaces/IGameStep.h"
#include "game/webgame/utils/EventMap.h"
#include "runtime/events/Event.h"

namespace game {

// The title step: plays the title animation and waits on its last frame for Play; the
// car and the sun answer taps meanwhile.
class HomeGameStep : public IGameStep {
 public:
  void play(const runtime::ClipPtr& main) override;
  void dispose() override;

 private:
  void wirePlay();
  void onPlayClick(runtime::Event& e);
  void goOn();

  EventMap m_eventMap;
  TapAnswers m_answers;
  runtime::ClipPtr m_stepMC;
  runtime::NodePtr m_btnPlay;
  runtime::MovieClip::HookId m_hook = 0;
  bool m_leaving = false;
  bool m_gone = false;  // NEXT_GAME sent, or disposed
};

}  // namespace game
