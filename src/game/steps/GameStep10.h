#pragma once
#include <memory>
#include <string>
#include <vector>

#include "game/webgame/interfaces/IGameStep.h"
#include "game/webgame/utils/EventMap.h"
#include "runtime/events/Event.h"

namespace game {

// The final step: the dressed car with the gold total, greeted with a cheer, and Replay,
// Print and More games.
class GameStep10 : public IGameStep {
 public:
  void play(const runtime::ClipPtr& main) override;
  void dispose() override;

 private:
  void onReplay(runtime::Event& e);
  void onPrint(runtime::Event& e);
  void onMoreGame(runtime::Event& e);
  void printPicture();

  EventMap m_eventMap;
  runtime::ClipPtr m_main;
  runtime::ClipPtr m_pet;
  runtime::NodePtr m_btnReplay;
  runtime::NodePtr m_btnPreinter;
  runtime::NodePtr m_btnMoreGame;
  // The buttons, and the gold counter and the volume slider whose edges reach the page.
  std::vector<std::string> m_hideNameList = {"btnReplay", "btnPrint",    "btnMoreGame",
                                             "txtGold",   "goldCounter", "slider"};
};

}  // namespace game
