#pragma once
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace promoserver {

// The HTTP server with its connections held at a gate: a connection reaches one of the
// answering threads only once its whole request (head and announced body) has come, and
// one that has not sent it within the request time is closed. So clients that send their
// headers slowly wait in one poll of their own and never hold the threads that answer the
// others. A kept connection goes back to the gate between its requests.
class GatedServer : public httplib::Server {
 public:
  struct Limits {
    unsigned threads = 64;                                // answers made at once
    double requestSeconds = 5;                            // to send a whole request, from its first byte
    double keepAliveSeconds = 1;                          // a kept connection's wait for its next request
    std::size_t maxRequestBytes = 64 * 1024 + 16 * 1024;  // head and body looked at, at most
  };
  explicit GatedServer(Limits limits);
  ~GatedServer() override;

  // Takes no more connections and closes those still sending their request; the answers
  // under way go on. Safe from any thread, any number of times.
  void closeGate();
  // Waits until no answer is under way, at most `seconds`; true when none is. Those still
  // under way when the server goes are cut.
  bool waitForAnswers(double seconds);
  unsigned answersUnderWay() const { return m_answering.load(); }

 private:
  struct Waiting;
  enum class Take { Partial, Whole, Closed };
  static constexpr unsigned kMaxRequestsAConnection = 100;

  bool process_and_close_socket(socket_t sock) override;
  void admit(Waiting w);
  void gateLoop();
  // Reads what has come of the request; whether it is whole now, or the client left.
  Take take(Waiting& w) const;
  void answer(Waiting w);
  void wake();

  Limits m_limits;
  std::mutex m_mutex;
  std::vector<Waiting> m_waiting, m_arrivals;
  bool m_closed = false;
  int m_wakeFd = -1;
  std::atomic<unsigned> m_answering{0};
  std::vector<int> m_answeringFds;  // cut when the server ends with answers still under way
  std::condition_variable m_idle;
  std::unique_ptr<httplib::ThreadPool> m_workers;
  std::thread m_gate;
};

}  // namespace promoserver
