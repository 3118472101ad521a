#include "runtime/time/Timer.h"

#include <algorithm>
#include <map>
#include <vector>

#include "runtime/time/Clock.h"
#include "runtime/trace/Trace.h"

namespace runtime {

// The running timers. Few are running at once, so a plain list searched for the earliest
// due tick is enough. Never destroyed, so timers that outlive static destruction (e.g.
// ones held by other statics) can still unregister.
struct TimerQueue {
  std::vector<Timer*> running;
  unsigned long nextOrder = 1;

  static TimerQueue& get() {
    static auto* queue = new TimerQueue;
    return *queue;
  }
  void add(Timer* t) {
    if (std::find(running.begin(), running.end(), t) == running.end()) running.push_back(t);
  }
  void remove(Timer* t) { std::erase(running, t); }
  // The earliest tick due by `now`, ties broken by start order; null when none is due.
  Timer* nextDue(double now) const {
    Timer* best = nullptr;
    for (Timer* t : running) {
      if (t->m_due > now) continue;
      if (!best || t->m_due < best->m_due || (t->m_due == best->m_due && t->m_order < best->m_order)) best = t;
    }
    return best;
  }
};

namespace {
double sane(double ms) { return ms >= 1 ? ms : 1; }
}  // namespace

Timer::Timer(double delayMs, int repeatCount) : m_delay(sane(delayMs)), m_repeat(repeatCount) {}

Timer::~Timer() { TimerQueue::get().remove(this); }

void Timer::start() {
  if (m_running) return;
  if (m_repeat > 0 && m_count >= m_repeat) m_count = 0;  // a finished timer runs afresh
  auto& q = TimerQueue::get();
  m_running = true;
  m_due = Clock::instance().now() + m_delay;
  m_order = q.nextOrder++;
  m_behind = 0;
  q.add(this);
}

void Timer::stop() {
  m_running = false;
  TimerQueue::get().remove(this);
}

void Timer::reset() {
  stop();
  m_count = 0;
}

void Timer::setDelay(double ms) {
  m_delay = sane(ms);
  if (m_running) m_due = Clock::instance().now() + m_delay;
}

void Timer::tick(double nowMs) {
  ++m_count;
  ++m_behind;
  const int countAtTick = m_count;
  const bool last = m_repeat > 0 && m_count >= m_repeat;
  if (last) {
    stop();
  } else {
    m_due += m_delay;
    if (m_behind >= kMaxCatchUp && m_due <= nowMs) m_due = nowMs + m_delay;
  }
  runGuarded([this] {
    TimerEvent e(TimerEvent::TIMER);
    dispatchEvent(e);
  });
  // Restarted or reset from its own last tick: that run did not complete.
  if (last && !m_running && m_count == countAtTick) {
    runGuarded([this] {
      TimerEvent e(TimerEvent::TIMER_COMPLETE);
      dispatchEvent(e);
    });
  }
}

std::size_t Timer::runningCount() { return TimerQueue::get().running.size(); }

void Timer::fireDue(double nowMs) {
  auto& q = TimerQueue::get();
  for (Timer* t : q.running) t->m_behind = 0;
  while (Timer* t = q.nextDue(nowMs)) {
    auto hold = t->weak_from_this().lock();
    t->tick(nowMs);
  }
}

// Intervals and delays are timers of their own, kept here by id.
namespace {
std::map<unsigned, std::shared_ptr<Timer>>& callbacks() {
  static auto* map = new std::map<unsigned, std::shared_ptr<Timer>>;
  return *map;
}
unsigned g_nextId = 1;

unsigned schedule(std::function<void()> fn, double ms, bool once) {
  const unsigned id = g_nextId++;
  auto timer = std::make_shared<Timer>(ms, once ? 1 : 0);
  lifelong(timer->on(TimerEvent::TIMER, [id, once, fn = std::move(fn)](Event&) {
    if (once) callbacks().erase(id);  // the dispatch keeps the timer alive meanwhile
    fn();
  }));
  timer->start();
  callbacks().emplace(id, std::move(timer));
  return id;
}

void cancel(unsigned id) {
  auto& map = callbacks();
  auto it = map.find(id);
  if (it == map.end()) return;
  auto timer = std::move(it->second);
  map.erase(it);
  timer->stop();
}
}  // namespace

unsigned setInterval(std::function<void()> fn, double ms) { return schedule(std::move(fn), ms, false); }
void clearInterval(unsigned id) { cancel(id); }
unsigned setTimeout(std::function<void()> fn, double ms) { return schedule(std::move(fn), ms, true); }
void clearTimeout(unsigned id) { cancel(id); }

}  // namespace runtime
