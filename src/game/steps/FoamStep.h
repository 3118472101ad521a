#pragma once
#include <string>
#include <vector>

#include "game/data/GameData.h"
#include "game/steps/WashStep.h"

namespace game {

// A sponge foam step: where the finger rubs over the work clip's foam area "gr", foam
// bubbles appear in the bubble layer; each frame at most one hidden foam box (a child
// with the IBox marker) under the finger counts. Done at the tunables' share of the
// boxes on the counter.
class FoamStep : public WashStep {
 public:
  struct Rules {
    const char* work;          // the work clip's name in the main clip
    bool toChosenCar;          // the work clip is moved to the chosen car's frame
    const FoamTunables& tune;  // the box counter's step, the share that ends it, the gold
  };
  explicit FoamStep(Rules rules) : m_rules(rules) {}

  void play(const runtime::ClipPtr& main) override;
  void dispose() override;
  int getGold() const override { return m_rules.tune.gold.goldFor(costTime()); }
  // Development: traces each car frame's box origins in the bubble layer's coordinates.
  void tracePt();

  int requiredCount() const { return m_required; }
  int boxCounter() const { return m_counter; }
  std::size_t boxesLeft() const { return m_boxes.size(); }

 protected:
  void onEnterFrame(runtime::Event& e) override;

 private:
  void checkDone();
  void addBubble(runtime::Point stagePoint);

  Rules m_rules;
  runtime::ClipPtr m_work;
  runtime::NodePtr m_area;
  std::vector<runtime::NodePtr> m_boxes;
  int m_required = 0;
  int m_counter = 0;
};

class GameStep2 : public FoamStep {
 public:
  GameStep2() : FoamStep({"pet", false, GameData::get().foam}) {}
};

class GameStep5 : public FoamStep {
 public:
  GameStep5() : FoamStep({"petHead", true, GameData::get().frontFoam}) {}
};

}  // namespace game
