#pragma once
#include <chrono>
#include <map>
#include <memory>
#include <thread>
#include <vector>

#include "platform/image/ImageDecoder.h"

namespace platform {

// Worker threads decode; results come back through EventLoop::post. A runtime pump
// answers jobs past their time limit with a failure and tells their worker to stop.
class ThreadedImageDecoder : public ImageDecoder {
 public:
  explicit ThreadedImageDecoder(std::chrono::milliseconds timeLimit = std::chrono::milliseconds(2000), int workers = 2);
  ~ThreadedImageDecoder() override;

  JobId decode(std::string bytes, ImageCallback done, const ImageLimits& limits = {}) override;
  void cancel(JobId id) override;
  std::size_t pending() const override { return m_jobs.size(); }
  // Answers the jobs whose time is up (run once a frame by the runtime).
  virtual void pump();

 protected:
  // Waits until every job handed to the workers so far has posted its result or run out
  // of time.
  void settle();

 private:
  struct Job;
  struct Shared;
  void work();

  std::chrono::milliseconds m_timeLimit;
  std::shared_ptr<Shared> m_shared;
  std::vector<std::thread> m_workers;
  std::map<JobId, std::shared_ptr<Job>> m_jobs;  // event thread only
  JobId m_nextId = 1;
  unsigned m_pumpId = 0;
};

// For headless runs: the same workers, but each frame waits for the results of the jobs
// started before it (never longer than their time limit), so a run repeats exactly.
class SettledImageDecoder : public ThreadedImageDecoder {
 public:
  using ThreadedImageDecoder::ThreadedImageDecoder;
  void pump() override;
};

}  // namespace platform
