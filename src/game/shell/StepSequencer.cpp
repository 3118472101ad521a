#include "game/shell/StepSequencer.h"

#include <stdexcept>
#include <string>

#include "game/webgame/commonLink/SkipStepPanel.h"
#include "game/webgame/gameHelp/FadeScreenHelp.h"
#include "platform/settings/Settings.h"
#include "runtime/core/EventLoop.h"
#include "runtime/trace/Trace.h"

namespace game {

StepSequencer::StepSequencer() : m_clzList(kStepCount) {}

void StepSequencer::setStep(int index, StepFactory factory) {
  if (index >= 0 && index < static_cast<int>(m_clzList.size()))
    m_clzList[static_cast<std::size_t>(index)] = std::move(factory);
}

int StepSequencer::nextIndex(const BusEvent* event) const {
  // From step 5, "add" with 2 leads to 7, "remove" with 2 to 3, and "stay" with 2 to index 2
  // itself. The result is not bounded here; change() checks it.
  if (!event || !event->dataType) return m_currentStep + 1;
  const std::string& kind = *event->dataType;
  int n = event->data.toInt();
  if (kind == "add") return m_currentStep + n;
  if (kind == "remove") return m_currentStep - n;
  if (kind == "stay") return n;
  return m_currentStep + 1;
}

std::shared_ptr<IGameStep> StepSequencer::make(int index) const {
  if (index < 0 || index >= static_cast<int>(m_clzList.size())) return nullptr;
  const auto& factory = m_clzList[static_cast<std::size_t>(index)];
  return factory ? factory() : nullptr;
}

void StepSequencer::change(const BusEvent* event) {
  if (m_gameStep) {
    auto old = std::move(m_gameStep);
    old->dispose();
    // A step usually asks for the change from inside one of its own handlers: keep it
    // alive until that handler has returned.
    runtime::EventLoop::instance().post([old] {});
  }
  m_currentStep = nextIndex(event);
  if (m_main) m_main->gotoAndStop(m_currentStep + 1);
  shutStepsPanel();
  bool known = m_currentStep >= 0 && m_currentStep < static_cast<int>(m_clzList.size()) &&
               m_clzList[static_cast<std::size_t>(m_currentStep)];
  if (!known) throw std::runtime_error("还没有定义类对象:" + std::to_string(m_currentStep));
  FadeScreenHelp().start();
  runtime::trace("[currentStep:] " + std::to_string(m_currentStep));
  m_gameStep = m_clzList[static_cast<std::size_t>(m_currentStep)]();
  m_gameStep->play(m_main);
}

// The steps panel, when the new frame keeps it, would cover the top of the next step's
// car, where a small child's tap lands on an item: it shuts with every change of step
// (`--steps-panel stay` leaves it down).
void StepSequencer::shutStepsPanel() {
  if (!m_main || platform::Settings::instance().stepsPanel == "stay") return;
  auto panel = m_main->child<SkipStepPanel>("skipPanel");
  if (panel && panel->isShow) panel->hide();
}

void StepSequencer::skip(int target) {
  if (target == m_currentStep) return;
  // change(nullptr) goes one on, so the index is first set one short: a skip to 4 stores 3, and
  // the change lands on 4.
  m_currentStep = target - 1;
  change(nullptr);
}

}  // namespace game
