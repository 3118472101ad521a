#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "game/steps/GameStep7_1.h"
#include "game/steps/NormalBaseGameStep.h"

namespace game {

// Rubbing three details of the car clean by hand, one area after the other, on the detail
// view "petHeader": its "innerMC" shows area k on frame k, run by sub-part k.
class GameStep7 : public NormalBaseGameStep {
 public:
  static constexpr int kAreas = 3;

  void play(const runtime::ClipPtr& main) override;
  void dispose() override;
  // By the hand tunables' gold tiers.
  int getGold() const override;
  // The running area, or null.
  std::shared_ptr<GameStep7_1> currentPart() const { return m_current; }

 private:
  void startPart(int area);
  // The current area's clean look shines: a sparkle over it and its sound.
  void shine();
  void onShineOver(int nextArea);
  void dropPart();
  void onChange(runtime::Event& e);
  void onComplete(runtime::Event& e);

  runtime::ClipPtr m_petHeader;
  runtime::ClipPtr m_innerMC;
  std::vector<std::function<std::shared_ptr<GameStep7_1>()>> m_partKinds;
  std::shared_ptr<GameStep7_1> m_current;
  runtime::ClipPtr m_sparkle;
  unsigned m_shineTimer = 0;  // while a clean detail shines
};

}  // namespace game
