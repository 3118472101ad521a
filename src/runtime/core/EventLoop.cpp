#include "runtime/core/EventLoop.h"

#include "runtime/trace/Trace.h"

namespace runtime {

EventLoop& EventLoop::instance() {
  static EventLoop loop;
  return loop;
}

void EventLoop::post(std::function<void()> task) {
  std::lock_guard lock(m_mutex);
  m_pending.push_back(std::move(task));
}

void EventLoop::drain() {
  std::vector<std::function<void()>> tasks;
  {
    std::lock_guard lock(m_mutex);
    tasks.swap(m_pending);
  }
  // One failing task must not cost the others of this drain.
  for (auto& t : tasks) runGuarded(t);
}

bool EventLoop::empty() const {
  std::lock_guard lock(m_mutex);
  return m_pending.empty();
}

}  // namespace runtime
