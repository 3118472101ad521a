#pragma once
#include <memory>
#include <vector>

#include "game/steps/WashStep.h"
#include "game/webgame/commonLink/component/Bubble.h"
#include "game/webgame/commonLink/props/Waterstain.h"

namespace game {

// The towel drying step: the car starts covered with wet stains; the towel's rubbing area
// "innerCircle" dries the stains it overlaps, two ticks a frame, and any part of the
// towel wipes a drip away. Done when 95 % of the wetness is dried.
class GameStep4 : public WashStep {
 public:
  static constexpr int kDryTicks = 10;
  static constexpr int kTicksPerFrame = 2;

  void play(const runtime::ClipPtr& main) override;
  int getGold() const override { return goldFor(costTime(), 8, 12); }
  void dispose() override;

 protected:
  void onEnterFrame(runtime::Event& e) override;

 private:
  std::vector<std::shared_ptr<Waterstain>> m_stains;
  std::vector<std::shared_ptr<Drip>> m_drips;
};

}  // namespace game
