/*
 * Decodes images on worker threads and delivers the results on the event thread. decode() enters a
 * job in m_jobs and in the shared queue; a worker takes it, decodes it and posts the result, which
 * calls back only if the job is still in m_jobs. A result, cancel() and the time limit in pump()
 * each remove the job from that map, so whichever comes first settles it and `done` runs at most
 * once. The map has no lock of its own: decode(), cancel(), pump() and the destructor belong on
 * the event thread.
 */
#include "platform/image/impl/ThreadedImageDecoder.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>

#include "runtime/core/EventLoop.h"
#include "runtime/core/Runtime.h"
#include "runtime/trace/Trace.h"

namespace platform {

using Clock = std::chrono::steady_clock;

// Shared by the map, the queue, the worker and the posted result, so it survives its removal from
// the map. Bytes, limits and deadline are set before queueing and only read afterwards, which lets
// workers read them without the lock.
struct ThreadedImageDecoder::Job {
  JobId id = 0;
  std::string bytes;
  ImageLimits limits;
  Clock::time_point deadline;
  std::atomic<bool> cancel{false};
  ImageCallback done;  // event thread only
};

// What the workers and the event thread share; outlives the decoder while posted
// results are still queued.
struct ThreadedImageDecoder::Shared {
  std::mutex mutex;
  std::condition_variable wake;     // a job queued, or stopping
  std::condition_variable settled;  // a job finished
  std::deque<std::shared_ptr<Job>> queue;
  // Cancelled jobs count too, until a worker has taken them and passed them by.
  std::size_t inFlight = 0;  // queued or being decoded
  Clock::time_point latestDeadline{};
  bool stopping = false;
  // The pointer is read under the mutex, but the map behind it is used on the event thread only.
  std::map<JobId, std::shared_ptr<Job>>* jobs = nullptr;  // the event thread's, while alive
};

ThreadedImageDecoder::ThreadedImageDecoder(std::chrono::milliseconds timeLimit, int workers)
    : m_timeLimit(timeLimit), m_shared(std::make_shared<Shared>()) {
  m_shared->jobs = &m_jobs;
  // At least one worker starts even for a count of 0 or less, or the queue would never empty.
  for (int i = 0; i < std::max(1, workers); ++i) m_workers.emplace_back([this] { work(); });
  m_pumpId = runtime::Runtime::instance().addPump([this] { pump(); });
}

ThreadedImageDecoder::~ThreadedImageDecoder() {
  runtime::Runtime::instance().removePump(m_pumpId);
  {
    std::lock_guard<std::mutex> lock(m_shared->mutex);
    // Set under the mutex, so that a worker about to sleep cannot miss it. The cancel flags let
    // running decodes stop early, which shortens the joins below; jobs still open get no callback.
    m_shared->stopping = true;
    for (auto& [id, job] : m_jobs) job->cancel = true;
    m_shared->jobs = nullptr;  // results still posted find no decoder
  }
  m_shared->wake.notify_all();
  for (auto& t : m_workers) t.join();
}

ImageDecoder::JobId ThreadedImageDecoder::decode(std::string bytes, ImageCallback done, const ImageLimits& limits) {
  auto job = std::make_shared<Job>();
  job->id = m_nextId++;
  job->bytes = std::move(bytes);
  job->limits = limits;
  // The limit runs from here, so time spent waiting in the queue counts.
  job->deadline = Clock::now() + m_timeLimit;
  job->done = std::move(done);
  m_jobs.emplace(job->id, job);
  {
    std::lock_guard<std::mutex> lock(m_shared->mutex);
    m_shared->queue.push_back(job);
    ++m_shared->inFlight;
    m_shared->latestDeadline = std::max(m_shared->latestDeadline, job->deadline);
  }
  m_shared->wake.notify_one();
  return job->id;
}

void ThreadedImageDecoder::cancel(JobId id) {
  auto it = m_jobs.find(id);
  if (it == m_jobs.end()) return;
  // A worker may still hold the job: the flag asks it to stop, and its result then finds no map
  // entry.
  it->second->cancel = true;
  m_jobs.erase(it);
}

void ThreadedImageDecoder::work() {
  std::shared_ptr<Shared> shared = m_shared;
  while (true) {
    std::shared_ptr<Job> job;
    {
      std::unique_lock<std::mutex> lock(shared->mutex);
      shared->wake.wait(lock, [&] { return shared->stopping || !shared->queue.empty(); });
      // Checked before the queue, so jobs still waiting are abandoned at shutdown.
      if (shared->stopping) return;
      job = shared->queue.front();
      shared->queue.pop_front();
    }
    DecodedImage result;
    // A dropped job still goes on to the post and the count below; skipping them would leave
    // inFlight too high and settle() waiting until the deadline.
    if (job->cancel || Clock::now() > job->deadline) {
      result.error = "image dropped before decoding";
    } else {
      DecodeLimits limits = decodeLimitsOf(job->limits);
      limits.deadline = job->deadline;
      limits.cancel = &job->cancel;
      result = toBitmap(decodeUntrusted(job->bytes, limits));
    }
    // Posted before inFlight goes down, so once settle() sees 0, every result is already with the
    // event loop.
    runtime::EventLoop::instance().post([shared, job, result = std::move(result)] {
      std::map<JobId, std::shared_ptr<Job>>* jobs = nullptr;
      {
        std::lock_guard<std::mutex> lock(shared->mutex);
        jobs = shared->jobs;
      }
      if (!jobs) return;
      auto it = jobs->find(job->id);
      if (it == jobs->end() || it->second != job) return;  // cancelled or timed out
      // The callback is moved out and the entry erased before the call, so `done` may itself start
      // or cancel jobs.
      ImageCallback done = std::move(job->done);
      jobs->erase(it);
      if (done) runtime::runGuarded([&] { done(result); });
    });
    {
      std::lock_guard<std::mutex> lock(shared->mutex);
      --shared->inFlight;
    }
    shared->settled.notify_all();
  }
}

void ThreadedImageDecoder::pump() {
  Clock::time_point now = Clock::now();
  // Late jobs are gathered first and called back after the loop, since a callback may change
  // m_jobs and invalidate the iterator.
  std::vector<std::shared_ptr<Job>> late;
  for (auto it = m_jobs.begin(); it != m_jobs.end();) {
    if (now > it->second->deadline) {
      it->second->cancel = true;
      late.push_back(it->second);
      it = m_jobs.erase(it);
    } else {
      ++it;
    }
  }
  for (auto& job : late) {
    ImageCallback done = std::move(job->done);
    DecodedImage failed{nullptr,
                        "image dropped: decoding took longer than " + std::to_string(m_timeLimit.count()) + " ms"};
    if (done) runtime::runGuarded([&] { done(failed); });
  }
}

void ThreadedImageDecoder::settle() {
  std::unique_lock<std::mutex> lock(m_shared->mutex);
  // Returns at once when nothing is in flight, and at the latest deadline otherwise. Results are
  // then posted, not yet delivered.
  m_shared->settled.wait_until(lock, m_shared->latestDeadline, [&] { return m_shared->inFlight == 0; });
}

void SettledImageDecoder::pump() {
  // Blocks the event thread until the workers are done or out of time; only then are overdue jobs
  // failed.
  settle();
  ThreadedImageDecoder::pump();
}

}  // namespace platform
