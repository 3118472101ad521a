#pragma once
#include <memory>

#include "runtime/display/DisplayObject.h"
#include "runtime/time/Timer.h"

namespace game {

// A gentle hint for a child who does not know what to do: while no press has come, the
// tool wiggles every few seconds. The first press ends it for good.
class ToolHint {
 public:
  static constexpr double kIdleMs = 4000;
  static constexpr double kWiggleDegrees = 14;
  static constexpr double kWiggleSeconds = 0.6;

  void start(const runtime::NodePtr& tool);
  void stop();
  ~ToolHint() { stop(); }

 private:
  std::weak_ptr<runtime::DisplayObject> m_tool;
  std::shared_ptr<runtime::Timer> m_timer;
};

}  // namespace game
