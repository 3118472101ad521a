#pragma once
#include "game/webgame/interfaces/IGameStep.h"
#include "game/webgame/utils/EventMap.h"
#include "runtime/events/Event.h"

namespace game {

// The title step: plays the title animation and waits on its last frame for Play.
class HomeGameStep : public IGameStep {
 public:
  void play(const runtime::ClipPtr& main) override;
  void dispose() override;

 private:
  void wirePlay();
  void onPlayClick(runtime::Event& e);
  void goOn();

  EventMap m_eventMap;
  runtime::ClipPtr m_stepMC;
  runtime::NodePtr m_btnPlay;
  runtime::MovieClip::HookId m_hook = 0;
  bool m_leaving = false;
  bool m_gone = false;  // NEXT_GAME sent, or disposed
};

}  // namespace game
