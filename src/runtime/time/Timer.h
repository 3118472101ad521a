#pragma once
#include <functional>
#include <memory>

#include "runtime/events/EventDispatcher.h"

namespace runtime {

// Flash-style timer: TimerEvent::TIMER every `delay` ms, TIMER_COMPLETE after
// `repeatCount` ticks (0 = forever). Ticks are due by the clock and fire when the frame
// loop reaches their time, in time order (ties in order of starting).
class Timer : public EventDispatcher {
 public:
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

 private:
  double m_delay;
  int m_repeat;
  int m_count = 0;
  bool m_running = false;
  double m_due = 0;
  unsigned long m_order = 0;
  friend struct TimerQueue;
};

// Repeating intervals and one-shot delays; ids are never reused within a run.
unsigned setInterval(std::function<void()> fn, double ms);
void clearInterval(unsigned id);
unsigned setTimeout(std::function<void()> fn, double ms);
void clearTimeout(unsigned id);

}  // namespace runtime
