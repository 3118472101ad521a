/*
 * Runs the game one tick at a time against a single time value: the clock is set first, and due
 * timers and tweens then receive that same now. A restart goes through init, which puts the frame
 * count and the clock back to the start but leaves registered pumps in place.
 */
#include "runtime/core/Runtime.h"

#include <algorithm>
#include <chrono>

#include "runtime/core/EventLoop.h"
#include "runtime/time/Clock.h"
#include "runtime/time/Timer.h"
#include "runtime/trace/Trace.h"
#include "runtime/tween/Tween.h"

namespace runtime {

namespace {
double monotonicMs() {
  using namespace std::chrono;
  return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

constexpr double kFallbackFrameRate = 24;
}  // namespace

Runtime& Runtime::instance() {
  static Runtime runtime;
  return runtime;
}

void Runtime::init(StagePtr stage, bool virtualClock) {
  m_stage = std::move(stage);
  m_virtual = virtualClock;
  m_frameIndex = 0;
  // No usable rate is 0, so the first virtual frame takes the rate-change branch and sets its base
  // there.
  m_rate = 0;
  m_realStart = monotonicMs();
  auto& clock = Clock::instance();
  clock.setVirtual(virtualClock);
  clock.reset();
}

void Runtime::frame() {
  ++m_frameIndex;
  auto& clock = Clock::instance();
  if (m_virtual) {
    double fps = m_stage ? m_stage->frameRate() : kFallbackFrameRate;
    // Written as a negation so that NaN falls back too.
    if (!(fps > 0)) fps = kFallbackFrameRate;
    if (fps != m_rate) {
      m_rate = fps;
      // The index is already raised, so the base is the frame before, whose time the clock still
      // shows. Going from 24 to 30 fps at frame 10 gives base 9 at 375 ms and a new time of 375 +
      // 33.3 ms.
      m_rateSinceFrame = m_frameIndex - 1;
      m_rateSinceMs = clock.now();
    }
    clock.setNow(m_rateSinceMs + static_cast<double>(m_frameIndex - m_rateSinceFrame) * 1000.0 / m_rate);
  } else {
    clock.setNow(monotonicMs() - m_realStart);
  }
  const double now = clock.now();

  // Pumps added meanwhile wait for the next frame; removed ones are skipped at once.
  std::vector<PumpId> ids;
  ids.reserve(m_pumps.size());
  for (auto& [id, fn] : m_pumps) ids.push_back(id);
  for (PumpId id : ids) {
    auto it = std::find_if(m_pumps.begin(), m_pumps.end(), [id](const auto& p) { return p.first == id; });
    if (it == m_pumps.end()) continue;
    auto pump = it->second;  // a pump may remove itself
    runGuarded(pump);
  }
  runGuarded([] { EventLoop::instance().drain(); });
  Timer::fireDue(now);
  if (auto stage = m_stage) runGuarded([&stage] { stage->advanceFrame(); });
  Tweens::update(now);
}

Runtime::PumpId Runtime::addPump(std::function<void()> pump) {
  const PumpId id = m_nextPump++;
  m_pumps.emplace_back(id, std::move(pump));
  return id;
}

void Runtime::removePump(PumpId id) {
  std::erase_if(m_pumps, [id](const auto& p) { return p.first == id; });
}

}  // namespace runtime
