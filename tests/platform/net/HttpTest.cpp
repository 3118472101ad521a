// HTTP against a loopback server of the test: answers and failures arrive through the
// pump, in arrival order, and a pump never waits for the network. Offline, every request
// fails the same way, through the pump.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <thread>

#include "platform/net/NetworkMonitor.h"
#include "platform/net/impl/CurlHttp.h"
#include "platform/net/impl/OfflineHttp.h"
#include "platform/support/LoopbackServer.h"
#include "runtime/core/Runtime.h"

namespace {

using namespace platform;
using platformtest::HttpAnswer;
using platformtest::HttpRequestSeen;
using platformtest::LoopbackServer;

// Plays the frame loop: pumps until `done` holds; returns how many pumps it took.
template <class Pred>
int pumpUntil(Pred done, int maxPumps = 5000) {
  // Condition is tested before the first pump, so one that already holds costs nothing and returns
  // 0. With 5000 pumps and 2 ms sleeps the loop gives up after about ten seconds. It returns a
  // count then too, so callers have to check for their answer themselves.
  int pumps = 0;
  while (!done() && pumps < maxPumps) {
    Http::instance().pump();
    ++pumps;
    // Asking again after the pump skips the sleep once the answer is in; otherwise 2 ms pass so
    // that the network can move on.
    if (!done()) usleep(2000);
  }
  return pumps;
}

// Canned answers by path: status, body, extra header lines, and a flag that leaves the request
// hanging. Header lines bring their own line ending.
HttpAnswer route(const HttpRequestSeen& r) {
  if (r.path == "/text") return {200, "hello \xc3\xa9"};
  if (r.path == "/missing") return {404, "no such page"};
  // 65536 bytes, well over the 1000 that the failure test allows.
  if (r.path == "/huge") return {200, std::string(64 * 1024, 'z')};
  if (r.path == "/hang") return {200, "", "", true};
  if (r.path == "/to-file") return {302, "", "Location: file:///etc/passwd\r\n"};
  if (r.path == "/to-text") return {301, "", "Location: /text\r\n"};
  if (r.path == "/to-outside") return {302, "", "Location: http://example.org/text\r\n"};
  // Points at itself, so following it ends only at the client's limit on redirects.
  if (r.path == "/loop") return {302, "", "Location: /loop\r\n"};
  // A prefix test: rfind from position 0 can match only at the start. Method, path and body come
  // back in one string, so a single comparison covers all three.
  if (r.path.rfind("/echo", 0) == 0) return {200, r.method + " " + r.path + " " + r.body};
  return {500, "unknown route"};
}

class HttpLoopback : public ::testing::Test {
 protected:
  // Waits for the answer and returns it. Empty means nothing came within pumpUntil's limit, which
  // differs from a failed request: that gives a result with ok false.
  std::optional<HttpResult> fetch(const std::string& url, HttpOptions options = {}) {
    std::optional<HttpResult> got;
    Http::instance().get(
        url, [&](const HttpResult& r) { got = r; }, options);
    pumpUntil([&] { return got.has_value(); });
    return got;
  }
  // Members are destroyed in reverse order, so the server goes first and the client after it.
  Use<Http> http{std::make_unique<CurlHttp>()};
  LoopbackServer server{route};
};

TEST_F(HttpLoopback, TextGetArrivesThroughThePumpOnTheEventThread) {
  std::optional<HttpResult> got;
  std::thread::id thread;
  Http::instance().get(server.url("/text"), [&](const HttpResult& r) {
    got = r;
    thread = std::this_thread::get_id();
  });
  // Checked before any pump has run: get may only start the request.
  EXPECT_FALSE(got) << "never answered inside the call";
  pumpUntil([&] { return got.has_value(); });
  ASSERT_TRUE(got);
  EXPECT_TRUE(got->ok) << got->error;
  EXPECT_EQ(got->status, 200);
  EXPECT_EQ(got->body, "hello \xc3\xa9");
  // The callback has to run on the thread that pumps, since game code is called from it.
  EXPECT_EQ(thread, std::this_thread::get_id());
  EXPECT_EQ(Http::instance().activeCount(), 0u);
}

TEST_F(HttpLoopback, FormPostIsEncodedAndLabelled) {
  std::optional<HttpResult> got;
  Http::instance().postForm(server.url("/echo"),
                            {{"id_game", "12"}, {"device_id", "a b&c=d/\xc3\xa9"}, {"creative_id", "7"}},
                            [&](const HttpResult& r) { got = r; });
  pumpUntil([&] { return got.has_value(); });
  ASSERT_TRUE(got && got->ok) << (got ? got->error : "no answer");
  // Space becomes +, while &, = and / inside a value are escaped so that they cannot split the
  // form. The accented letter goes out as its two UTF-8 bytes, C3 and A9. The underscores in the
  // keys stay as they are, and the fields keep their order.
  EXPECT_EQ(got->body, "POST /echo id_game=12&device_id=a+b%26c%3Dd%2F%C3%A9&creative_id=7");
  auto seen = server.requests();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].contentType, "application/x-www-form-urlencoded");
}

TEST_F(HttpLoopback, FailuresComeAsCallbacksWithTheirReason) {
  HttpOptions small;
  small.maxBytes = 1000;
  HttpOptions quick;
  quick.totalTimeoutMs = 300;
  const std::string closed = "http://127.0.0.1:" + std::to_string(LoopbackServer::closedPort()) + "/x";
  // The status is 0 where the request failed without one to report, and the received status where
  // an answer came but was refused: the oversized answer keeps its 200 and the refused redirects
  // their 302.
  struct Case {
    const char* what;
    std::string url;
    HttpOptions options;
    long status;
    const char* errorPart;
  } cases[] = {
      {"404", server.url("/missing"), {}, 404, "404"},
      {"oversized answer", server.url("/huge"), small, 200, "larger than 1000"},
      {"timeout", server.url("/hang"), quick, 0, "imed out"},
      {"refused connection", closed, {}, 0, ""},
      {"redirect to a file", server.url("/to-file"), {}, 302, "refused redirect"},
      {"redirect to plain http elsewhere", server.url("/to-outside"), {}, 302, "refused redirect"},
      {"endless redirects", server.url("/loop"), {}, 302, "too many redirects"},
      {"plain http elsewhere", "http://example.org/x", {}, 0, "refused address"},
      {"file address", "file:///etc/passwd", {}, 0, "refused address"},
      {"ftp address", "ftp://127.0.0.1/x", {}, 0, "refused address"},
  };
  for (const Case& c : cases) {
    std::optional<HttpResult> got;
    Http::instance().get(
        c.url, [&](const HttpResult& r) { got = r; }, c.options);
    // Holds for refused addresses as well: although they need no network, their failure waits for
    // the pump, so callers see one order of events in every case.
    EXPECT_FALSE(got) << c.what << ": not inside the call";
    int pumps = pumpUntil([&] { return got.has_value(); });
    ASSERT_TRUE(got) << c.what;
    EXPECT_FALSE(got->ok) << c.what;
    EXPECT_EQ(got->status, c.status) << c.what;
    EXPECT_FALSE(got->error.empty()) << c.what;
    // The text is matched in part: "imed out" fits both "Timed out" and "timed out". The empty
    // string of the refused connection is found in any text, so for that case the check above,
    // that there is an error at all, is the one that counts.
    EXPECT_NE(got->error.find(c.errorPart), std::string::npos) << c.what << ": " << got->error;
    if (std::string(c.what) == "timeout") {
      EXPECT_GT(pumps, 1) << "pumps went on while the server hung";
    }
    if (std::string(c.what) == "404") {
      // An error status still hands over the page's body.
      EXPECT_EQ(got->body, "no such page");
    }
  }
  EXPECT_EQ(Http::instance().activeCount(), 0u);
}

TEST_F(HttpLoopback, RedirectsWithinHttpAreFollowed) {
  // The Location here is a bare path, so it has to be resolved against the server's own address.
  auto got = fetch(server.url("/to-text"));
  ASSERT_TRUE(got);
  EXPECT_TRUE(got->ok) << got->error;
  EXPECT_EQ(got->body, "hello \xc3\xa9");
}

// A run on a virtual clock waits for the network between frames: an answer is handed out
// within a few pumps however long the wait's limit, and a hanging peer holds each wait
// only to its limit.
TEST_F(HttpLoopback, AwaitingActivityEndsWhenTheAnswerArrivesOrAtTheLimit) {
  using Clock = std::chrono::steady_clock;
  Http::instance().awaitActivity(60000);  // nothing under way: returns at once

  std::optional<HttpResult> got;
  Http::instance().get(server.url("/text"), [&](const HttpResult& r) { got = r; });
  const auto start = Clock::now();
  int pumps = 0;
  // Waiting delivers nothing by itself; the callback comes from pump, so each round needs both. A
  // wait may also end on progress short of a full answer, hence up to eight rounds.
  while (!got && pumps < 8) {
    Http::instance().awaitActivity(10000);
    Http::instance().pump();
    ++pumps;
  }
  ASSERT_TRUE(got) << "no answer within " << pumps << " waits";
  EXPECT_TRUE(got->ok) << got->error;
  // Ten seconds is the limit of one wait, so a single wait that slept through the answer fails
  // here.
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(10)) << "a wait outlasted the answer";

  bool hangAnswered = false;
  Http::instance().get(server.url("/hang"), [&](const HttpResult&) { hangAnswered = true; });
  // Three waits of 20 ms end without an answer, and the request stays under way.
  for (int i = 0; i < 3; ++i) {
    Http::instance().awaitActivity(20);
    Http::instance().pump();
  }
  EXPECT_FALSE(hangAnswered);
  EXPECT_EQ(Http::instance().activeCount(), 1u);
  // Drops the request while hangAnswered, which its callback refers to, still exists.
  Http::instance().cancelAll();
}

TEST(HttpOrder, AnswersAreHandedOutInTheOrderTheyArrive) {
  Use<Http> http{std::make_unique<CurlHttp>()};
  // Shared between the callback and the server's handler, and declared before the server so that
  // it outlives the handler.
  std::atomic<bool> releaseSlow{false};
  LoopbackServer server([&](const HttpRequestSeen& r) {
    // Holds /slow back until /fast has been handed out. The test of stopping lets the handler end
    // even if the release never comes.
    if (r.path == "/slow")
      while (!releaseSlow && !server.stopping()) usleep(2000);
    return HttpAnswer{200, r.path};
  });
  std::vector<std::string> order;
  Http::instance().get(server.url("/slow"), [&](const HttpResult& r) { order.push_back(r.body); });
  Http::instance().get(server.url("/fast"), [&](const HttpResult& r) {
    order.push_back(r.body);
    // Released only from the callback of /fast, so /slow, though asked for first, cannot arrive
    // before it.
    releaseSlow = true;
  });
  pumpUntil([&] { return order.size() == 2; });
  EXPECT_EQ(order, (std::vector<std::string>{"/fast", "/slow"}));
}

TEST(HttpCancel, ACancelledRequestNeverCallsBack) {
  LoopbackServer server(route);
  std::unique_ptr<Http> clients[] = {std::make_unique<CurlHttp>(), std::make_unique<OfflineHttp>()};
  for (auto& client : clients) {
    Use<Http> http{std::move(client)};
    bool called = false;
    auto id = Http::instance().get(server.url("/text"), [&](const HttpResult&) { called = true; });
    // Even a refused address gets an id, and its failure can be cancelled before it is delivered.
    auto refused = Http::instance().get("gopher://x", [&](const HttpResult&) { called = true; });
    Http::instance().cancel(id);
    Http::instance().cancel(refused);
    EXPECT_EQ(Http::instance().activeCount(), 0u);
    // About 40 ms of pumping, in which a late answer or failure would show itself.
    for (int i = 0; i < 20; ++i) {
      Http::instance().pump();
      usleep(2000);
    }
    EXPECT_FALSE(called);
  }
}

// Offline, the game sees what it would see on a device without network: each request
// fails, later, through the frame loop; one made from a callback fails a frame on.
TEST(HttpOffline, EveryRequestFailsOnTheNextFrameNeverInsideTheCall) {
  auto& loop = runtime::Runtime::instance();
  loop.init(nullptr, true);
  {
    Use<Http> http{std::make_unique<OfflineHttp>()};
    std::vector<HttpResult> got;
    auto keep = [&](const HttpResult& r) { got.push_back(r); };
    Http::instance().get("https://example.org/a", keep);
    Http::instance().postForm("http://example.org/b", {{"k", "v"}}, [&](const HttpResult& r) {
      keep(r);
      Http::instance().getBinary("https://example.org/c", keep);
    });
    Http::instance().get("file:///etc/passwd", keep);
    EXPECT_TRUE(got.empty()) << "not inside the call";
    // The refused file address counts as active too, until the frame reports it.
    EXPECT_EQ(Http::instance().activeCount(), 3u);
    loop.frame();
    // Three, not four: the request for /c is made while the second failure is being delivered and
    // is not answered in the same pass.
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].url, "https://example.org/a");
    EXPECT_EQ(got[0].error, "network unavailable");
    EXPECT_NE(got[2].error.find("refused address"), std::string::npos) << got[2].error;
    for (const auto& r : got) {
      EXPECT_FALSE(r.ok);
      EXPECT_EQ(r.status, 0);
    }
    EXPECT_EQ(Http::instance().activeCount(), 1u) << "the request made from a callback waits a frame";
    loop.frame();
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[3].url, "https://example.org/c");
    // Still pending when the block ends. Its callback refers to got, which is gone by the frame
    // below, so that frame must not deliver it.
    Http::instance().get("https://example.org/d", keep);
  }
  loop.frame();  // the client is gone, and its frame pump with it
}

TEST(HttpEncoding, UrlAndFormEncodingKeepOnlyTheSafeCharacters) {
  EXPECT_EQ(Http::urlEncode("abcXYZ019-._~"), "abcXYZ019-._~");
  EXPECT_EQ(Http::urlEncode("a,b c/d?e&f=g"), "a%2Cb%20c%2Fd%3Fe%26f%3Dg");
  // The second argument lists further characters to leave alone; without it the comma becomes %2C,
  // as above.
  EXPECT_EQ(Http::urlEncode("k1,k2,k3", ","), "k1,k2,k3");
  // Works byte by byte, and escapes the percent sign itself, so encoding a text twice changes it
  // twice.
  EXPECT_EQ(Http::urlEncode("\xc3\xa9+%"), "%C3%A9%2B%25");
  // In a form a space is + and a real plus is %2B; an empty value keeps its equals sign.
  EXPECT_EQ(Http::formEncode({{"a b", "c+d"}, {"e", ""}}), "a+b=c%2Bd&e=");
}

TEST(HttpAddresses, HttpsGoesAnywherePlainHttpOnlyToThisMachine) {
  // Scheme and host are compared without regard to case, and the port does not matter.
  for (const char* good : {"https://example.org/a", "HTTPS://example.org:8443/a?b=c", "http://127.0.0.1:8080/x",
                           "HTTP://LOCALHOST/a", "http://localhost:1/", "http://[::1]:9/x"})
    EXPECT_TRUE(Http::allowedAddress(good)) << good;
  for (const char* bad :
       {"http://example.org/a", "http://127.0.0.2/a", "http://10.0.0.1/a", "http://localhost.example.org/",
        "http://127.0.0.1.example.org/", "file:///etc/passwd", "ftp://h/x", "javascript:alert(1)", "", "not a url"})
    EXPECT_FALSE(Http::allowedAddress(bad)) << bad;
}

TEST(NetworkChange, TheMonitorRaisesNetworkChangeOnItsDispatcher) {
  auto& monitor = NetworkMonitor::instance();
  monitor.start();
  int seen = 0;
  auto l = monitor.on(runtime::Event::NETWORK_CHANGE, [&](runtime::Event&) { ++seen; });
  monitor.pump();  // whatever the system has queued must not block
  // The pump may have raised changes of the system's own, so the count is taken afterwards and
  // only the increase is compared.
  int before = seen;
  monitor.notifyChange();
  EXPECT_EQ(seen, before + 1);
  // The monitor outlives this test, while the listener refers to the local seen.
  l.disconnect();
}

}  // namespace
