#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "game/webgame/common/BusEvent.h"
#include "game/webgame/interfaces/IGameStep.h"

namespace game {

// The ordered step list with exactly one open step. Step index i shows on frame i + 1 of
// the main clip. Steps never call this: they send NEXT_GAME or SKIP on the bus.
class StepSequencer {
 public:
  using StepFactory = std::function<std::shared_ptr<IGameStep>()>;
  static constexpr int kStepCount = 14;

  StepSequencer();
  // Puts a step kind at an index (the final step stands at 10 to 13).
  void setStep(int index, StepFactory factory);
  void setMain(runtime::ClipPtr main) { m_main = std::move(main); }
  const runtime::ClipPtr& main() const { return m_main; }

  int currentStep() const { return m_currentStep; }
  void setCurrentStep(int i) { m_currentStep = i; }
  const std::shared_ptr<IGameStep>& openStep() const { return m_gameStep; }
  // A new step of the kind at `index`, not opened; null when the list has none there.
  std::shared_ptr<IGameStep> make(int index) const;

  // The index a NEXT_GAME event leads to (no event: one on).
  int nextIndex(const BusEvent* event) const;
  // Disposes the open step, moves the main clip and opens the step at the new index.
  // Throws std::runtime_error when the list has no step there (after the move).
  void change(const BusEvent* event);
  // Jumps to `target` unless it is the open step.
  void skip(int target);

 private:
  void shutStepsPanel();
  std::vector<StepFactory> m_clzList;
  std::shared_ptr<IGameStep> m_gameStep;
  runtime::ClipPtr m_main;
  int m_currentStep = 0;
};

}  // namespace game
