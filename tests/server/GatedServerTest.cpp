// The server's connections: clients that send their requests slowly never hold the threads
// that answer the others, a health route, each answer's status and time in the log, and a
// stop that lets the answers under way finish.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <thread>
#include <vector>

#include "platform/net/impl/CurlHttp.h"
#include "server/PromoServerProcess.h"

namespace {

using nlohmann::json;
using platform::Http;
using platform::HttpResult;
using servertest::PromoServerProcess;
using Clock = std::chrono::steady_clock;

class Connections : public ::testing::Test {
  platform::Use<Http> m_network{std::make_unique<platform::CurlHttp>()};
};

HttpResult fetch(const std::string& url) {
  std::optional<HttpResult> got;
  Http::instance().get(url, [&](const HttpResult& r) { got = r; });
  for (int i = 0; i < 20000 && !got; ++i) {
    Http::instance().pump();
    if (!got) usleep(1000);
  }
  return got.value_or(HttpResult{});
}

// A raw TCP connection to the server, for clients the game's own would never be.
int connectTo(int port, int receiveBuffer = 0) {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  if (receiveBuffer > 0) ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<std::uint16_t>(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

void sendAll(int fd, const std::string& bytes) { (void)!::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL); }

// Whether the server closed the connection (within `ms`).
bool closedByServer(int fd, int ms) {
  pollfd p{fd, POLLIN, 0};
  if (::poll(&p, 1, ms) <= 0) return false;
  char c;
  return ::recv(fd, &c, 1, MSG_DONTWAIT) <= 0;
}

TEST_F(Connections, SixtyFourSlowClientsNeverKeepANormalRequestWaiting) {
  // Fewer answering threads than slow clients: each slow one would hold a thread.
  PromoServerProcess server({"--threads", "8", "--request-seconds", "3"});
  ASSERT_TRUE(server.running()) << server.stderrText();
  // Each sends its head a byte at a time, one every 200 ms: no single read ever waits long.
  std::vector<int> slow;
  for (int i = 0; i < 64; ++i) slow.push_back(connectTo(server.port()));
  std::atomic<bool> dripping{true};
  std::thread drip([&] {
    const std::string head = "GET /privacy.mobile.html HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: ";
    for (std::size_t at = 0; dripping; ++at) {
      for (int fd : slow) sendAll(fd, at < head.size() ? head.substr(at, 1) : "x");
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  const auto asked = Clock::now();
  HttpResult r = fetch(server.url("index.php?r=sendData/impression"));
  const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - asked).count();
  EXPECT_TRUE(r.ok) << r.error;
  EXPECT_LT(waited, 1000) << "the normal request waited behind the slow ones";
  // Their request time is over: each is closed, without an answer.
  int closed = 0;
  for (int fd : slow) closed += closedByServer(fd, 4000);
  dripping = false;
  drip.join();
  for (int fd : slow) ::close(fd);
  EXPECT_EQ(closed, 64);
  EXPECT_TRUE(fetch(server.url("health")).ok) << "and the server goes on";
}

TEST_F(Connections, TheHealthRouteAndEachAnswersStatusAndTimeInTheLog) {
  PromoServerProcess server({"--fault", "click=refuse", "--fault", "all=hang", "--hang-seconds", "1"});
  ASSERT_TRUE(server.running()) << server.stderrText();
  HttpResult health = fetch(server.url("health"));
  ASSERT_TRUE(health.ok) << health.error << " (no fault reaches it)";
  EXPECT_EQ(json::parse(health.body)["status"], "ok");
  EXPECT_EQ(fetch(server.url("nowhere")).status, 404);
  EXPECT_FALSE(fetch(server.url("learn-more")).ok);
  const auto log = server.requests();
  // The client tries a dropped request once more on a new connection: each try is a line.
  ASSERT_GE(log.size(), 3u) << json(log).dump();
  for (std::size_t i = 0; i < log.size(); ++i) {
    const auto [route, status] = i == 0   ? std::pair("health", 200)
                                 : i == 1 ? std::pair("unknown", 404)
                                          : std::pair("learn-more", 0);  // no answer
    EXPECT_EQ(log[i]["route"], route) << log[i];
    EXPECT_EQ(log[i]["status"], status) << log[i];
    EXPECT_TRUE(log[i]["took_ms"].is_number_integer()) << log[i];
  }
}

TEST_F(Connections, ASigtermLetsTheAnswersUnderWayFinishAndTakesNoNewOnes) {
  PromoServerProcess server({"--fault", "catalogue=many-games", "--many-games", "100000"});
  ASSERT_TRUE(server.running()) << server.stderrText();
  // A client that reads its large answer slowly, so the answer is still going out.
  int fd = connectTo(server.port(), 4096);
  ASSERT_GE(fd, 0);
  sendAll(fd,
          "GET /index.php?r=campaign/viewMoreapps&key=00000000000000000000000000000000 HTTP/1.1\r\n"
          "Host: 127.0.0.1\r\nConnection: close\r\n\r\n");
  std::string answer;
  char buffer[65536];
  while (answer.size() < 100000) {
    ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
    ASSERT_GT(n, 0);
    answer.append(buffer, static_cast<std::size_t>(n));
  }
  server.signalStop();
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  const int late = connectTo(server.port());
  EXPECT_LT(late, 0) << "a new connection after the stop";
  if (late >= 0) ::close(late);
  while (true) {
    ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
    if (n <= 0) break;
    answer.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  const std::size_t bodyAt = answer.find("\r\n\r\n");
  ASSERT_NE(bodyAt, std::string::npos);
  const std::size_t lengthAt = answer.find("Content-Length: ");
  ASSERT_NE(lengthAt, std::string::npos);
  EXPECT_EQ(answer.size() - bodyAt - 4, std::stoul(answer.substr(lengthAt + 16))) << "the whole answer came";
  server.stop();
  EXPECT_EQ(server.exitCode(), 0);
  EXPECT_NE(server.stderrText().find("1 answers were under way at the stop, each finished"), std::string::npos)
      << server.stderrText();
}

}  // namespace
