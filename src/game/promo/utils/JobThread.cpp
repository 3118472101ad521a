/*
 * Runs posted jobs in order on one detached thread: post queues under the mutex and wakes the
 * loop, and the job itself runs unlocked, so others can post meanwhile.
 */
#include "game/promo/utils/JobThread.h"

#include <thread>

namespace game {

JobThread::JobThread() {
  std::thread([this] { work(); }).detach();
}

void JobThread::post(std::function<void()> job) {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_jobs.push_back(std::move(job));
  }
  m_wake.notify_one();
}

void JobThread::flush() {
  std::unique_lock<std::mutex> lock(m_mutex);
  m_idle.wait(lock, [this] { return m_jobs.empty() && !m_busy; });
}

void JobThread::work() {
  while (true) {
    std::function<void()> job;
    {
      std::unique_lock<std::mutex> lock(m_mutex);
      m_wake.wait(lock, [this] { return !m_jobs.empty(); });
      job = std::move(m_jobs.front());
      m_jobs.pop_front();
      // Set under the same lock as the pop; otherwise flush could see an empty queue while this
      // job still runs.
      m_busy = true;
    }
    job();
    job = nullptr;  // what the job held goes on this thread too
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_busy = false;
    }
    m_idle.notify_all();
  }
}

}  // namespace game
