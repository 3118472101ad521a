#pragma once
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

namespace game {

// A thread of its own that runs the jobs handed to it, one at a time, in the order they
// came. It lives as long as the program (its owner is never destroyed, and the thread is
// not joined). Any thread may post; flush waits until every job posted before it has run.
class JobThread {
 public:
  JobThread();
  JobThread(const JobThread&) = delete;
  JobThread& operator=(const JobThread&) = delete;

  void post(std::function<void()> job);
  void flush();

 private:
  void work();

  std::mutex m_mutex;
  std::condition_variable m_wake, m_idle;
  std::deque<std::function<void()>> m_jobs;
  bool m_busy = false;
};

}  // namespace game
