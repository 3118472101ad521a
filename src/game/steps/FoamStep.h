#pragma once
#include <string>
#include <vector>

#include "game/steps/WashStep.h"

namespace game {

// A sponge foam step: where the finger rubs over the work clip's foam area "gr", foam
// bubbles appear in the bubble layer; each frame at most one hidden foam box (a child
// with the IBox marker) under the finger counts. Done at 0.8 × the boxes on the counter.
class FoamStep : public WashStep {
 public:
  struct Rules {
    const char* work;  // the work clip's name in the main clip
    bool toChosenCar;  // the work clip is moved to the chosen car's frame
    double increase;   // added to the whole-number box counter per box
    int top, middle;   // gold limits in whole seconds
  };
  explicit FoamStep(Rules rules) : m_rules(rules) {}

  void play(const runtime::ClipPtr& main) override;
  void dispose() override;
  int getGold() const override { return goldFor(costTime(), m_rules.top, m_rules.middle); }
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
  GameStep2() : FoamStep({"pet", false, 3, 40, 60}) {}
};

class GameStep5 : public FoamStep {
 public:
  GameStep5() : FoamStep({"petHead", true, 2.5, 18, 27}) {}
};

}  // namespace game
