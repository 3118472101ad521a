#pragma once
#include <memory>
#include <vector>

#include "game/data/GameData.h"
#include "game/steps/WashStep.h"
#include "game/webgame/commonLink/component/Bubble.h"
#include "game/webgame/commonLink/props/Waterstain.h"

namespace game {

// The towel drying step: the car starts covered with wet stains; the towel's rubbing area
// "innerCircle" dries the stains it overlaps, the tunables' ticks a frame, and any part
// of the towel wipes a drip away. Done when 95 % of the wetness is dried.
class GameStep4 : public WashStep {
 public:
  void play(const runtime::ClipPtr& main) override;
  int getGold() const override { return tune().gold.goldFor(costTime()); }
  static const DryTunables& tune() { return GameData::get().dry; }
  void dispose() override;

 protected:
  void onEnterFrame(runtime::Event& e) override;

 private:
  std::vector<std::shared_ptr<Waterstain>> m_stains;
  std::vector<std::shared_ptr<Drip>> m_drips;
};

}  // namespace game
