#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "runtime/display/Stage.h"

namespace runtime {

// The frame loop. One call of frame() is one tick of the game, in this order:
//  1. the clock moves to the frame's time (virtual: frameIndex * 1000 / fps);
//  2. per-frame pumps run (network, audio notices), then EventLoop drains;
//  3. timers, intervals and delays that are due fire, in time order;
//  4. the stage advances: timelines, ENTER_FRAME, frame scripts, pointer-attached nodes;
//  5. tweens move to the frame's time.
// Drawing is separate (render/), so a headless run can skip it or shoot a frame.
class Runtime {
 public:
  static Runtime& instance();

  void init(StagePtr stage, bool virtualClock);
  const StagePtr& stage() const { return m_stage; }
  void frame();
  std::uint64_t frameIndex() const { return m_frameIndex; }

  // Work run once per frame before the event queue drains (e.g. HTTP transfers).
  using PumpId = unsigned;
  PumpId addPump(std::function<void()> pump);
  void removePump(PumpId id);

 private:
  StagePtr m_stage;
  std::uint64_t m_frameIndex = 0;
  double m_realStart = 0;
  bool m_virtual = true;
  std::vector<std::pair<PumpId, std::function<void()>>> m_pumps;
  PumpId m_nextPump = 1;
  // Virtual time counts frames from the last frame-rate change, so that a new rate
  // neither jumps the clock nor gathers rounding drift.
  double m_rate = 0;
  std::uint64_t m_rateSinceFrame = 0;
  double m_rateSinceMs = 0;
};

}  // namespace runtime
