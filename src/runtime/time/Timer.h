#pragma once
#include <functional>
#include <memory>

#include "runtime/events/EventDispatcher.h"

namespace runtime {

// A timer: TimerEvent::TIMER every `delay` ms, TIMER_COMPLETE after
// `repeatCount` ticks (0 = forever). Ticks are due by the clock and fire when the frame
// loop reaches their time, in time order (ties in order of starting).
//
// - start() counts the first delay from the clock's current time (the frame's time), so a
//   timer started inside a tick never fires in the same pass. start() on a running timer
//   does nothing, on a finished one starts over from count 0; stop() keeps the count,
//   reset() clears it. A timer reset or restarted from its own last tick does not complete.
// - Each tick's handlers run guarded: a throwing one is traced and the others still fire.
// - A long frame catches up: every tick that fell due since the last frame fires, in time
//   order across all timers, each one at its own due time. A timer that has fallen more
//   than kMaxCatchUp ticks behind (e.g. after the app slept) drops the backlog and counts
//   its next delay from the frame's time.
// - Delays below 1 ms count as 1 ms, so that no timer can tick forever inside one frame.
// - setDelay() on a running timer restarts the wait from now; the count is kept.
// - A shared-owned timer stays alive through its own dispatch, so a handler may drop it.
class Timer : public EventDispatcher, public std::enable_shared_from_this<Timer> {
 public:
  static constexpr int kMaxCatchUp = 100;

  explicit Timer(double delayMs, int repeatCount = 0);
  ~Timer() override;
  void start();
  void stop();
  // Stops and sets the count back to 0.
  void reset();
  bool running() const { return m_running; }
  int currentCount() const { return m_count; }
  double delay() const { return m_delay; }
  void setDelay(double ms);
  int repeatCount() const { return m_repeat; }
  void setRepeatCount(int n) { m_repeat = n; }

  // Frame loop only: fires what is due at the clock's time.
  static void fireDue(double nowMs);
  // Timers running now, intervals and delays included.
  static std::size_t runningCount();

 protected:
  std::shared_ptr<EventDispatcher> keepAlive() override { return weak_from_this().lock(); }

 private:
  void tick(double nowMs);

  double m_delay;
  int m_repeat;
  int m_count = 0;
  bool m_running = false;
  double m_due = 0;
  unsigned long m_order = 0;
  int m_behind = 0;  // ticks fired in the current catch-up run
  friend struct TimerQueue;
};

// Repeating intervals and one-shot delays; ids are never reused within a run. Clearing an
// unknown or finished id does nothing; an interval may clear itself from its callback.
unsigned setInterval(std::function<void()> fn, double ms);
void clearInterval(unsigned id);
unsigned setTimeout(std::function<void()> fn, double ms);
void clearTimeout(unsigned id);

}  // namespace runtime
