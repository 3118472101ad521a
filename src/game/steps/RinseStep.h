#pragma once
#include <memory>
#include <vector>

#include "game/data/GameData.h"
#include "game/steps/WashStep.h"
#include "game/webgame/commonLink/component/Bubble.h"
#include "game/webgame/commonLink/props/Waterstain.h"

namespace game {

// A shower rinse step: where the full spray passes, foam bubbles fade and go, wet stains
// show up and drips run. With too little foam in the bubble layer it first lays foam
// from the car's bubble layout. Done when the foam is rinsed off (one bubble may stay).
class RinseStep : public WashStep {
 public:
  struct Rules {
    const char* work;
    bool toChosenCar;
    std::vector<runtime::Point> (*layout)(int car);
    const RinseTunables& tune;  // the spray ticks of a bubble and a stain, the gold
  };
  explicit RinseStep(Rules rules) : m_rules(rules) {}

  void play(const runtime::ClipPtr& main) override;
  void dispose() override;
  int getGold() const override { return m_rules.tune.gold.goldFor(costTime()); }

  std::size_t bubblesLeft() const { return m_bubbles.size(); }

 protected:
  void onEnterFrame(runtime::Event& e) override;

 private:
  void fillFromLayout();
  double bubbleAlpha(int washTime) const;
  void rinse();

  Rules m_rules;
  runtime::ClipPtr m_work;
  std::vector<std::shared_ptr<Waterstain>> m_stains;
  std::vector<std::shared_ptr<Drip>> m_drips;
  std::vector<std::shared_ptr<Bubble>> m_bubbles;
};

class GameStep3 : public RinseStep {
 public:
  GameStep3();
};

class GameStep6 : public RinseStep {
 public:
  GameStep6();
};

}  // namespace game
