#pragma once
#include <memory>
#include <string>
#include <vector>

#include "game/support/GameWorld.h"
#include "game/webgame/common/BusEventListener.h"
#include "game/webgame/type/GameType.h"
#include "game/webgame/utils/KeyUtils.h"
#include "runtime/input/Application.h"

namespace game {

// The real game on its real art, passed on to one step as the skip panel does it; the
// effects the steps ask for on the bus are recorded, and the key and touch states that
// outlive a run start afresh.
template <class Step>
class OpenStep : public GameRun {
 protected:
  void SetUp() override {
    GameRun::SetUp();
    KeyUtils::clearForTest();
    runtime::Multitouch::setInputMode(runtime::Multitouch::InputMode::None);
    startSteps();
  }
  void TearDown() override {
    step.reset();
    runtime::Multitouch::setInputMode(runtime::Multitouch::InputMode::None);
    GameRun::TearDown();
  }
  // Skips to step `index` and keeps it: a new visit, by way of the title when that step is
  // open already (a skip to the open step does nothing).
  void open(int index) {
    if (!m_recording.connected())
      m_recording =
          API::eventListener().add(GameType::EFFECT, [this](const BusEvent& e) { effects.push_back(e.data.toText()); });
    if (root->currentStep() == index) API::eventListener().send(GameType::SKIP, 0);
    API::eventListener().send(GameType::SKIP, index);
    step = std::dynamic_pointer_cast<Step>(root->sequencer().openStep());
    ASSERT_TRUE(step);
  }
  runtime::Point middleOf(const runtime::NodePtr& node) const {
    const runtime::Rect r = node->getBounds(stage.get());
    return {r.x + r.width / 2, r.y + r.height / 2};
  }

  std::shared_ptr<Step> step;
  std::vector<std::string> effects;

 private:
  runtime::Connection m_recording;
};

}  // namespace game
