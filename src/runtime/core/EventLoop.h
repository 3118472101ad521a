#pragma once
#include <functional>
#include <mutex>
#include <vector>

namespace runtime {

// The one event thread's inbox. Any thread may post; the frame loop drains it on the
// event thread once per frame, in posting order. This mutex is the only lock in the
// program: it guards the hand-over, never game state.
class EventLoop {
 public:
  static EventLoop& instance();

  void post(std::function<void()> task);
  // Runs every task posted before the call; tasks posted while draining wait for the
  // next drain, so a task that re-posts itself cannot starve a frame.
  void drain();
  bool empty() const;

 private:
  mutable std::mutex m_mutex;
  std::vector<std::function<void()>> m_pending;
};

}  // namespace runtime
