/*
 * Serves canned HTTP answers to code under test over a real socket. The constructor binds and
 * listens before it starts the accept thread, so url() can be used as soon as it returns. The
 * accept thread gives each connection a worker, which reads one request, logs it, calls the
 * handler and sends the answer. The destructor raises the stop flag and joins all threads.
 * Handlers run on the workers, possibly several at once, so data they share with the test needs
 * its own locking.
 */
#pragma once
// A tiny HTTP/1.1 server on 127.0.0.1 with an ephemeral port, on a thread of the test.
// Each connection gets one answer made by the test's handler; the handler may wait on
// the test (to hold an answer back) or ask for the connection to be dropped.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace platformtest {

// path is the request target as sent, including a query string. contentType stays empty when the
// header is absent.
struct HttpRequestSeen {
  std::string method, path, body, contentType;
};

struct HttpAnswer {
  HttpAnswer(int s = 200, std::string b = "", std::string headers = "", bool hangs = false)
      : status(s), body(std::move(b)), extraHeaders(std::move(headers)), hang(hangs) {}
  int status;
  std::string body;
  std::string extraHeaders;  // full lines, each ending in "\r\n"
  bool hang;                 // never answer; hold the connection until the server stops
};

class LoopbackServer {
 public:
  using Handler = std::function<HttpAnswer(const HttpRequestSeen&)>;

  explicit LoopbackServer(Handler handler) : m_handler(std::move(handler)) {
    m_listen = socket(AF_INET, SOCK_STREAM, 0);
    int one = 1;
    setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel pick a free one; getsockname below reads which.
    addr.sin_port = 0;
    if (bind(m_listen, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(m_listen, 16) != 0)
      throw std::system_error(errno, std::generic_category(), "loopback server");
    socklen_t len = sizeof addr;
    getsockname(m_listen, reinterpret_cast<sockaddr*>(&addr), &len);
    m_port = ntohs(addr.sin_port);
    // Started last, because the thread uses the listening socket at once, and because an exception
    // after this point would destroy a joinable thread and end the program.
    m_thread = std::thread([this] { acceptLoop(); });
  }
  ~LoopbackServer() {
    m_stop = true;
    // The accept thread is joined first since it is the one that adds workers; after that the list
    // can be walked without a lock. The socket is closed last because the accept loop polls it.
    m_thread.join();
    for (auto& t : m_workers) t.join();
    close(m_listen);
  }

  std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(m_port) + path; }
  std::vector<HttpRequestSeen> requests() {
    // Workers may still be adding requests, so the caller gets a copy made under the lock.
    std::lock_guard lock(m_mutex);
    return m_seen;
  }
  // A handler that waits should check this and return, or the destructor's join never ends.
  bool stopping() const { return m_stop; }

  // A port on which nothing listens (bound once, then closed).
  static int closedPort() {
    int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0)
      throw std::system_error(errno, std::generic_category(), "closed port");
    socklen_t len = sizeof addr;
    getsockname(s, reinterpret_cast<sockaddr*>(&addr), &len);
    close(s);
    return ntohs(addr.sin_port);
  }

 private:
  void acceptLoop() {
    while (!m_stop) {
      pollfd p{m_listen, POLLIN, 0};
      // Waits at most 20 ms, so the stop flag is noticed soon even when nobody connects.
      if (poll(&p, 1, 20) <= 0) continue;
      int c = accept(m_listen, nullptr, nullptr);
      if (c < 0) continue;
      m_workers.emplace_back([this, c] { serve(c); });
    }
  }

  // Reads the head and a Content-Length body.
  bool readRequest(int c, HttpRequestSeen& req) {
    std::string data;
    char buf[4096];
    std::size_t headEnd;
    // The head may arrive in pieces, so all bytes so far are searched again after each read. A
    // peer that closes early gives 0 and ends the request.
    while ((headEnd = data.find("\r\n\r\n")) == std::string::npos) {
      ssize_t n = recv(c, buf, sizeof buf, 0);
      if (n <= 0) return false;
      data.append(buf, static_cast<std::size_t>(n));
    }
    std::string head = data.substr(0, headEnd);
    // For "GET /a HTTP/1.1" the spaces are at 3 and 6, so the path is the 2 characters from 4.
    std::size_t sp1 = head.find(' '), sp2 = head.find(' ', sp1 + 1);
    req.method = head.substr(0, sp1);
    req.path = head.substr(sp1 + 1, sp2 - sp1 - 1);
    std::size_t length = 0;
    std::size_t pos = head.find("\r\n");
    while (pos != std::string::npos && pos < head.size()) {
      // pos is at the line break before the header. The last header has none after it, so next
      // becomes npos, the rest is taken and the loop ends.
      std::size_t next = head.find("\r\n", pos + 2);
      std::string line = head.substr(pos + 2, next == std::string::npos ? std::string::npos : next - pos - 2);
      // The lowered copy is for matching names only; values come from the line as sent.
      std::string lower;
      for (char ch : line) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
      // The name with its colon is 15 characters long, and stoul skips the space after it.
      if (lower.rfind("content-length:", 0) == 0) length = std::stoul(line.substr(15));
      if (lower.rfind("content-type:", 0) == 0) req.contentType = line.substr(line.find(':') + 2);
      pos = next;
    }
    // The read that completed the head may already have brought part of the body.
    req.body = data.substr(headEnd + 4);
    while (req.body.size() < length) {
      ssize_t n = recv(c, buf, sizeof buf, 0);
      if (n <= 0) return false;
      req.body.append(buf, static_cast<std::size_t>(n));
    }
    return true;
  }

  void serve(int c) {
    HttpRequestSeen req;
    if (readRequest(c, req)) {
      {
        // Logged before the handler runs, so a test can see a request whose answer is held back.
        // The lock is released first, so a waiting handler does not block requests().
        std::lock_guard lock(m_mutex);
        m_seen.push_back(req);
      }
      HttpAnswer a = m_handler(req);
      if (a.hang) {
        while (!m_stop) usleep(5000);
      } else {
        std::string out = "HTTP/1.1 " + std::to_string(a.status) +
                          " X\r\nContent-Length: " + std::to_string(a.body.size()) + "\r\nConnection: close\r\n" +
                          a.extraHeaders + "\r\n" + a.body;
        std::size_t sent = 0;
        while (sent < out.size()) {
          // send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a client that
          // hung up into an error instead of a signal that would kill the test.
          ssize_t n = send(c, out.data() + sent, out.size() - sent, MSG_NOSIGNAL);
          if (n <= 0) break;
          sent += static_cast<std::size_t>(n);
        }
      }
    }
    close(c);
  }

  Handler m_handler;
  int m_listen = -1;
  int m_port = 0;
  std::atomic<bool> m_stop{false};
  std::thread m_thread;
  std::vector<std::thread> m_workers;  // touched by the accept thread only until join
  std::mutex m_mutex;
  std::vector<HttpRequestSeen> m_seen;
};

}  // namespace platformtest
