/*
 * Holds plain HTTP connections in one polling thread until their request is complete, then has a
 * pool of workers answer them. The library's accept path ends in process_and_close_socket, which
 * queues the socket through admit; gateLoop picks it up, take reads it without blocking, and
 * answer runs the library's handling on a ConnectionStream that replays the bytes already read. A
 * kept connection goes from answer back through admit. The arrivals, the closed flag and the
 * descriptors being answered are shared under m_mutex, and an eventfd wakes the poll when there is
 * something new.
 */
#include "GatedServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <string>

namespace promoserver {
namespace {

using Clock = std::chrono::steady_clock;

void closeConnection(int fd) {
  ::shutdown(fd, SHUT_RDWR);
  ::close(fd);
}

// A deadline already past gives 0, so the poll returns at once, and 4.2 seconds left gives 1000.
// Clamping before the cast keeps the value within an int.
int millisecondsUntil(Clock::time_point t) {
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(t - Clock::now()).count();
  return static_cast<int>(std::clamp<long long>(ms, 0, 1000));
}

bool waitFor(int fd, short events, int timeoutMs) {
  pollfd p{fd, events, 0};
  int n = 0;
  do {
    n = ::poll(&p, 1, timeoutMs);
  } while (n < 0 && errno == EINTR);
  // A hang-up or an error counts as ready, so the recv or send that follows reports it.
  return n > 0 && (p.revents & (events | POLLHUP | POLLERR));
}

void addressOf(int fd, bool peer, std::string& ip, int& port) {
  sockaddr_storage a{};
  socklen_t len = sizeof a;
  int r = peer ? ::getpeername(fd, reinterpret_cast<sockaddr*>(&a), &len)
               : ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  // When the socket has no such address any more, ip and port keep the caller's values.
  if (r != 0) return;
  char text[INET6_ADDRSTRLEN] = "";
  if (a.ss_family == AF_INET) {
    const auto* in = reinterpret_cast<const sockaddr_in*>(&a);
    ::inet_ntop(AF_INET, &in->sin_addr, text, sizeof text);
    port = ntohs(in->sin_port);
  } else if (a.ss_family == AF_INET6) {
    const auto* in = reinterpret_cast<const sockaddr_in6*>(&a);
    ::inet_ntop(AF_INET6, &in->sin6_addr, text, sizeof text);
    port = ntohs(in->sin6_port);
  }
  ip = text;
}

// A connection for the library's request handling: what the gate already read comes
// first, then the socket, read until the request's deadline.
class ConnectionStream final : public httplib::Stream {
 public:
  // The stream borrows fd and has no destructor that closes it; answer() decides afterwards
  // whether the connection is closed or kept.
  ConnectionStream(int fd, std::string early, Clock::time_point readDeadline)
      : m_fd(fd), m_early(std::move(early)), m_readDeadline(readDeadline) {}

  bool is_readable() const override {
    // Buffered bytes are readable without a poll: the client may have sent everything already, and
    // the socket would stay silent.
    return m_taken < m_early.size() || waitFor(m_fd, POLLIN, millisecondsUntil(m_readDeadline));
  }
  bool is_writable() const override { return waitFor(m_fd, POLLOUT, kWriteTimeoutMs); }
  ssize_t read(char* ptr, size_t size) override {
    // One call serves from the buffer or from the socket, not both. With 10 early bytes and a size
    // of 4, the calls give 4, 4 and 2 bytes, and the next one goes to the socket.
    if (m_taken < m_early.size()) {
      const std::size_t n = std::min(size, m_early.size() - m_taken);
      m_early.copy(ptr, n, m_taken);
      m_taken += n;
      return static_cast<ssize_t>(n);
    }
    // The clock is checked apart from is_readable(), since a poll with timeout 0 still succeeds
    // when data is there, and a trickling client could then read on past its deadline.
    if (Clock::now() >= m_readDeadline || !is_readable()) return -1;
    ssize_t n = 0;
    do {
      n = ::recv(m_fd, ptr, size, 0);
    } while (n < 0 && errno == EINTR);
    return n;
  }
  ssize_t write(const char* ptr, size_t size) override {
    if (!is_writable()) return -1;
    ssize_t n = 0;
    do {
      // Without MSG_NOSIGNAL, writing to a connection the client has closed would raise SIGPIPE,
      // which by default ends the process.
      n = ::send(m_fd, ptr, size, MSG_NOSIGNAL);
    } while (n < 0 && errno == EINTR);
    return n;
  }
  using Stream::write;
  void get_remote_ip_and_port(std::string& ip, int& port) const override { addressOf(m_fd, true, ip, port); }
  void get_local_ip_and_port(std::string& ip, int& port) const override { addressOf(m_fd, false, ip, port); }
  socket_t socket() const override { return m_fd; }
  // What came early and was not taken: the start of the next request.
  std::string rest() const { return m_early.substr(m_taken); }

 private:
  static constexpr int kWriteTimeoutMs = 5000;
  int m_fd;
  std::string m_early;
  std::size_t m_taken = 0;
  Clock::time_point m_readDeadline;
};

// The value of a header in a request head, or empty.
std::string headerValue(const std::string& head, const std::string& name) {
  // Starting at the first line end skips the request line.
  std::size_t at = head.find("\r\n");
  while (at != std::string::npos && at + 2 < head.size()) {
    const std::size_t start = at + 2, end = head.find("\r\n", start);
    const std::string line = head.substr(start, end == std::string::npos ? std::string::npos : end - start);
    const std::size_t colon = line.find(':');
    // Comparing the colon's position with the name's length first keeps std::equal inside the
    // line, and a longer name with the same beginning doesn't match.
    if (colon == name.size() && std::equal(name.begin(), name.end(), line.begin(), [](char a, char b) {
          return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
        })) {
      const std::size_t v = line.find_first_not_of(" \t", colon + 1);
      return v == std::string::npos ? "" : line.substr(v);
    }
    at = end;
  }
  return {};
}

}  // namespace

// The descriptor is a plain int that no destructor closes, so whoever holds a Waiting must hand it
// on or close it.
struct GatedServer::Waiting {
  int fd;
  Clock::time_point deadline;
  bool started;     // some of the request has come
  unsigned served;  // requests answered on it before
  std::string early;
};

GatedServer::GatedServer(Limits limits)
    : m_limits(limits),
      m_wakeFd(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)),
      m_workers(std::make_unique<httplib::ThreadPool>(std::max(1u, limits.threads))) {
  // The library's own threads only bring each new connection to the gate.
  new_task_queue = [] { return new httplib::ThreadPool(2); };
  // The gate thread starts last, because it uses the eventfd and the workers at once.
  m_gate = std::thread([this] { gateLoop(); });
}

// The order matters: once the gate thread is joined nothing new is enqueued, shutting the sockets
// down frees workers blocked on them, and the eventfd closes last because a worker may still call
// wake().
GatedServer::~GatedServer() {
  closeGate();
  if (m_gate.joinable()) m_gate.join();
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    for (int fd : m_answeringFds) ::shutdown(fd, SHUT_RDWR);
  }
  m_workers->shutdown();
  if (m_wakeFd >= 0) ::close(m_wakeFd);
}

// Returns at once with the socket still open; it now belongs to the gate. This deadline covers the
// wait for the first byte, and gateLoop starts a new one when that byte comes.
bool GatedServer::process_and_close_socket(socket_t sock) {
  admit({sock,
         Clock::now() +
             std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(m_limits.requestSeconds)),
         false,
         0,
         {}});
  return true;
}

void GatedServer::admit(Waiting w) {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_closed) {
      m_arrivals.push_back(std::move(w));
      // A moved-from int keeps its value, so -1 marks the descriptor as handed over; otherwise it
      // would be closed below while the gate polls it.
      w.fd = -1;
    }
  }
  if (w.fd >= 0) closeConnection(w.fd);
  wake();
}

void GatedServer::wake() {
  const std::uint64_t one = 1;
  if (m_wakeFd >= 0) (void)!::write(m_wakeFd, &one, sizeof one);
}

void GatedServer::closeGate() {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_closed = true;
  }
  wake();
}

bool GatedServer::waitForAnswers(double seconds) {
  std::unique_lock<std::mutex> lock(m_mutex);
  return m_idle.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return m_answering.load() == 0; });
}

GatedServer::Take GatedServer::take(Waiting& w) const {
  char buffer[16384];
  // The cap is tested before each read, so the buffer can pass it by up to one block of 16384
  // bytes less one.
  while (w.early.size() < m_limits.maxRequestBytes) {
    const ssize_t n = ::recv(w.fd, buffer, sizeof buffer, MSG_DONTWAIT);
    if (n == 0) return Take::Closed;
    if (n < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN || errno == EWOULDBLOCK) break;
      return Take::Closed;
    }
    w.early.append(buffer, static_cast<std::size_t>(n));
  }
  const std::size_t headEnd = w.early.find("\r\n\r\n");
  if (w.early.size() >= m_limits.maxRequestBytes) return Take::Whole;  // the library refuses what is too large
  if (headEnd == std::string::npos) return Take::Partial;
  const std::string head = w.early.substr(0, headEnd + 2);
  // A chunked body is read by the library, within the request's time.
  if (!headerValue(head, "Transfer-Encoding").empty()) return Take::Whole;
  const std::string length = headerValue(head, "Content-Length");
  // With 100 bytes before the blank line and a Content-Length of 20, the request is whole at 124
  // bytes.
  const std::size_t body = length.empty() ? 0 : std::strtoull(length.c_str(), nullptr, 10);
  return w.early.size() - (headEnd + 4) >= body ? Take::Whole : Take::Partial;
}

void GatedServer::gateLoop() {
  std::vector<Waiting> waiting;
  std::vector<pollfd> polled;
  while (true) {
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      for (auto& w : m_arrivals) waiting.push_back(std::move(w));
      m_arrivals.clear();
      // Checked after the arrivals were merged, so the cleanup below closes those too.
      if (m_closed) break;
    }
    // Slot 0 is the eventfd, which shifts waiting[i] to polled[i + 1].
    polled.assign(1, pollfd{m_wakeFd, POLLIN, 0});
    int timeout = 1000;
    for (const auto& w : waiting) {
      polled.push_back({w.fd, POLLIN, 0});
      timeout = std::min(timeout, millisecondsUntil(w.deadline));
    }
    if (::poll(polled.data(), polled.size(), timeout) < 0 && errno != EINTR) break;
    std::uint64_t count = 0;
    (void)!::read(m_wakeFd, &count, sizeof count);
    const auto now = Clock::now();
    std::vector<Waiting> still;
    for (std::size_t i = 0; i < waiting.size(); ++i) {
      Waiting& w = waiting[i];
      // Bytes kept from the last request may already make the next one whole.
      const bool look = polled[i + 1].revents != 0 || (!w.started && !w.early.empty());
      Take t = look ? take(w) : Take::Partial;
      if (t == Take::Partial && !w.early.empty() && !w.started) {
        // The request's time runs from its first byte (a kept connection waited less).
        w.started = true;
        w.deadline =
            now + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(m_limits.requestSeconds));
      }
      if (t == Take::Whole) {
        // Counted before it is queued, so waitForAnswers also sees answers no worker has begun.
        ++m_answering;
        m_workers->enqueue([this, w = std::move(w)]() mutable { answer(std::move(w)); });
      } else if (t == Take::Closed || now >= w.deadline) {
        closeConnection(w.fd);
      } else {
        still.push_back(std::move(w));
      }
    }
    waiting = std::move(still);
  }
  for (auto& w : waiting) closeConnection(w.fd);
  std::lock_guard<std::mutex> lock(m_mutex);
  for (auto& w : m_arrivals) closeConnection(w.fd);
  m_arrivals.clear();
}

void GatedServer::answer(Waiting w) {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_answeringFds.push_back(w.fd);
  }
  ConnectionStream stream(w.fd, std::move(w.early),
                          Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                             std::chrono::duration<double>(m_limits.requestSeconds)));
  bool closedByClient = false;
  bool gateOpen = false;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    gateOpen = !m_closed;
  }
  // The hundredth request arrives with served at 99, and 99 + 1 is not below 100, so its answer
  // closes the connection.
  const bool keep = gateOpen && w.served + 1 < kMaxRequestsAConnection;
  const bool ok = process_request(stream, !keep, closedByClient, nullptr);
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Removed before the descriptor is closed or handed back: its number could be reused, and the
    // destructor would then cut another connection.
    std::erase(m_answeringFds, w.fd);
  }
  if (ok && keep && !closedByClient) {
    admit({w.fd,
           Clock::now() +
               std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(m_limits.keepAliveSeconds)),
           false, w.served + 1, stream.rest()});
  } else {
    closeConnection(w.fd);
  }
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Lowered under the mutex, so a waiter can't miss the notification between testing the count
    // and going to sleep.
    --m_answering;
  }
  m_idle.notify_all();
}

}  // namespace promoserver
