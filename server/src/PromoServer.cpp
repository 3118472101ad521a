/*
 * Answers the routes of a game promotion service, and can spoil an answer in a chosen way to
 * exercise a client's error handling. bind() sets up the listener, gated for plain http and the
 * library's own for TLS; run() blocks until a stop or the end of the lifetime, then drains the
 * answers under way. A route handler calls begin() to settle route, fault and log line, deals with
 * refusing and hanging itself, and passes its answer to sendJson() or send(), where further faults
 * take effect. The log line waits in a thread-local until the status is known. m_stopMutex,
 * m_stopping and m_stopped end the long waits at a stop.
 */
#include "PromoServer.h"

#include "GatedServer.h"

#include <dirent.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <httplib.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace promoserver {

using nlohmann::json;

// What begin() settled for one request; handlers pass it on to send(), which shapes the answer by
// its route and fault.
struct PromoServer::Exchange {
  Route route = Route::Unknown;
  Fault fault = Fault::None;
  Pairs query;

  // The first pair of that name wins, and a missing parameter looks the same as an empty one.
  std::string param(const std::string& name) const {
    for (const auto& [n, v] : query)
      if (n == name) return v;
    return {};
  }
};

namespace {

int portOf(const sockaddr_storage& a) {
  if (a.ss_family == AF_INET) return ntohs(reinterpret_cast<const sockaddr_in*>(&a)->sin_port);
  if (a.ss_family == AF_INET6) return ntohs(reinterpret_cast<const sockaddr_in6*>(&a)->sin6_port);
  return -1;
}

// The library keeps the connection's socket to itself; it is found by its two ports.
// It stays open while the handler that asks runs, since that handler holds it.
int connectionSocket(const httplib::Request& req) {
  DIR* dir = opendir("/proc/self/fd");
  if (!dir) return -1;
  int found = -1;
  while (dirent* entry = readdir(dir)) {
    char* end = nullptr;
    long fd = std::strtol(entry->d_name, &end, 10);
    // Skips "." and "..", which are no numbers.
    if (end == entry->d_name || *end != '\0') continue;
    sockaddr_storage peer{}, local{};
    socklen_t peerLen = sizeof peer, localLen = sizeof local;
    // Fails for files, pipes and the listening socket, so connected sockets are what remains.
    if (getpeername(static_cast<int>(fd), reinterpret_cast<sockaddr*>(&peer), &peerLen) != 0) continue;
    if (getsockname(static_cast<int>(fd), reinterpret_cast<sockaddr*>(&local), &localLen) != 0) continue;
    // Connections to this server share the local port, so it is the peer's port that tells them
    // apart.
    if (portOf(peer) == req.remote_port && portOf(local) == req.local_port) {
      found = static_cast<int>(fd);
      break;
    }
  }
  closedir(dir);
  return found;
}

// The log line of the request this thread answers, written as soon as its answer is known
// and before any of it reaches the client: a client that has its answer finds its line.
struct PendingLine {
  // Null means no line is waiting, either because none was begun or because it is already written.
  RequestLog* log = nullptr;
  LoggedRequest line;
};
// One per thread is enough, since the thread that runs a handler also runs the post-routing hook
// for that request.
thread_local PendingLine t_pending;

void writePendingLine(int status) {
  PendingLine& p = t_pending;
  if (!p.log) return;
  p.line.status = status;
  p.line.tookMs =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - p.line.arrival).count();
  p.log->write(p.line);
  // Makes a second call do nothing: after a dropped connection the library still runs the
  // post-routing hook, which would log the request again with another status.
  p.log = nullptr;
}

// Shut down, so the client gets no answer at all (logged with status 0).
void dropConnection(const httplib::Request& req) {
  writePendingLine(0);
  int fd = connectionSocket(req);
  // Shut down and not closed, because the server still owns the descriptor and closes it itself;
  // closed here, its number could go to a new connection in between.
  if (fd >= 0) shutdown(fd, SHUT_RDWR);
}

// Whether the client has closed its side (it gave up waiting).
bool clientGone(int fd) {
  if (fd < 0) return false;
  pollfd p{fd, POLLRDHUP, 0};
  // A timeout of 0 only looks and doesn't wait, so this can run inside a waiting loop.
  return poll(&p, 1, 0) > 0 && (p.revents & (POLLRDHUP | POLLHUP | POLLERR));
}

// Taken by value to be trimmed: "getAuth/index/" finds the same route as "getAuth/index".
Route apiRoute(std::string r) {
  while (!r.empty() && r.back() == '/') r.pop_back();
  if (r == "getAuth/index") return Route::Auth;
  if (r == "campaign/viewMoreapps") return Route::Catalogue;
  if (r == "campaign/view") return Route::Campaign;
  if (r == "sendData/moreappsClick") return Route::CatalogueClick;
  if (r == "sendData/moreappsImpression") return Route::CatalogueImpression;
  if (r == "sendData/impression") return Route::Impression;
  if (r == "sendData/click") return Route::Click;
  return Route::Unknown;
}

// Decides whether a spoiled answer takes a JSON or an HTML form in send().
bool isJsonRoute(Route r) { return r != Route::Images && r != Route::Policy && r != Route::Unknown; }

// The comparison is case-sensitive, so "a.PNG" goes out as application/octet-stream.
std::string contentTypeOf(const std::string& name) {
  auto ends = [&](const char* ext) {
    std::string e = ext;
    return name.size() >= e.size() && name.compare(name.size() - e.size(), e.size(), e) == 0;
  };
  if (ends(".png")) return "image/png";
  if (ends(".jpg") || ends(".jpeg")) return "image/jpeg";
  if (ends(".gif")) return "image/gif";
  return "application/octet-stream";
}

std::string readFile(const std::string& path, bool& ok) {
  std::ifstream in(path, std::ios::binary);
  ok = static_cast<bool>(in);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Serves two faults: with status 500 on the routes without JSON, and with status 200 where a
// client expects something else.
const char* kErrorPage =
    "<!DOCTYPE html><html><head><title>502 Bad Gateway</title></head><body><h1>Bad Gateway</h1>"
    "<p>The server is taking a break. Please try again later.</p></body></html>";

// Matches the bare lower-case tags only; a tag with attributes stays. Each pass shortens the text,
// so the loop ends.
std::string withoutBodyTags(std::string html) {
  for (const char* tag : {"<body>", "</body>"}) {
    std::size_t at;
    while ((at = html.find(tag)) != std::string::npos) html.erase(at, std::string(tag).size());
  }
  return html;
}

}  // namespace

// m_grown is built from the member, since the parameter has been moved from by then. Members are
// initialised in the order the class declares them, so m_options and m_catalogue must stay
// declared before m_grown.
PromoServer::PromoServer(ServerOptions options, Catalogue catalogue, PrivacyTexts privacy)
    : m_options(std::move(options)),
      m_catalogue(std::move(catalogue)),
      m_grown(m_catalogue.grown(m_options.manyGames)),
      m_privacy(std::move(privacy)) {}

PromoServer::~PromoServer() = default;

bool PromoServer::bind(std::string& error) {
  // Opened before the port is bound, so a bad log path fails without taking the port.
  if (!m_options.logFile.empty() && !m_log.open(m_options.logFile, error)) return false;
  // Hanging and dripping answers hold a thread each.
  unsigned threads = std::max(1u, m_options.threads);
  if (!m_options.tlsCert.empty()) {
    m_server = std::make_unique<httplib::SSLServer>(m_options.tlsCert.c_str(), m_options.tlsKey.c_str());
    // Over TLS the library's own pool runs the handlers; there is no gate in front of it.
    m_server->new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
    // Each read waits this long (a slow client holds a thread over TLS; plain http gates them).
    m_server->set_read_timeout(static_cast<time_t>(std::ceil(m_options.requestSeconds)));
  } else {
    GatedServer::Limits limits;
    limits.threads = threads;
    limits.requestSeconds = m_options.requestSeconds;
    auto gated = std::make_unique<GatedServer>(limits);
    // A second, non-owning pointer to the server m_server owns. It stays null over TLS, so each
    // use tests it first.
    m_gated = gated.get();
    m_server = std::move(gated);
  }
  if (!m_server->is_valid()) {
    error = "cannot set up TLS with " + m_options.tlsCert + " and " + m_options.tlsKey;
    return false;
  }
  // The request's log line, with its answer's status, just before the answer goes out.
  m_server->set_post_routing_handler(
      [](const httplib::Request&, httplib::Response& res) { writePendingLine(res.status); });
  // Matches the 64 KiB body share of the gate's default limit, which adds 16 KiB for the head.
  m_server->set_payload_max_length(64 * 1024);
  // A kept connection waits at most a second for its next request, so a stop is quick.
  m_server->set_keep_alive_timeout(1);
  using Req = const httplib::Request&;
  using Res = httplib::Response&;
  // The library tries handlers in the order they were registered, so the two ".*" patterns must
  // stay last or they would take the routes above.
  m_server->Get("/index.php", [this](Req q, Res s) { handleApi(q, s); });
  m_server->Post("/index.php", [this](Req q, Res s) { handleApi(q, s); });
  // The name has no slash and doesn't begin with a dot, so "../x" doesn't match here and ends in
  // handleUnknown.
  m_server->Get(R"(/images/uploads/([A-Za-z0-9_-][A-Za-z0-9._-]*))", [this](Req q, Res s) { handleImage(q, s); });
  m_server->Get("/privacy.mobile.html", [this](Req q, Res s) { handlePolicy(q, s); });
  m_server->Get("/cookie.privacy.php", [this](Req q, Res s) { handleConsent(q, s); });
  m_server->Get("/learn-more", [this](Req q, Res s) { handleLearnMore(q, s); });
  m_server->Get("/health", [this](Req q, Res s) { handleHealth(q, s); });
  m_server->Get(".*", [this](Req q, Res s) { handleUnknown(q, s); });
  m_server->Post(".*", [this](Req q, Res s) { handleUnknown(q, s); });

  // With port 0 the system picks a free port; m_port then holds the real one, which the port file
  // and baseUrl() use.
  if (m_options.port == 0) m_port = m_server->bind_to_any_port(m_options.host);
  else m_port = m_server->bind_to_port(m_options.host, m_options.port) ? m_options.port : -1;
  if (m_port <= 0) {
    error = "cannot listen on " + m_options.host + ":" + std::to_string(m_options.port);
    return false;
  }
  if (!m_options.portFile.empty()) {
    // Written whole, then renamed, so a reader never sees half a number.
    std::string tmp = m_options.portFile + ".tmp";
    {
      std::ofstream out(tmp);
      out << m_port << "\n";
      if (!out) {
        error = "cannot write the port file " + m_options.portFile;
        return false;
      }
    }
    std::error_code ec;
    std::filesystem::rename(tmp, m_options.portFile, ec);
    if (ec) {
      error = "cannot write the port file " + m_options.portFile + ": " + ec.message();
      return false;
    }
  }
  return true;
}

// bind() must have succeeded first, as m_server is created there.
void PromoServer::run() {
  std::thread lifetime;
  if (m_options.lifetimeSeconds > 0) {
    lifetime = std::thread([this] {
      std::unique_lock<std::mutex> lock(m_stopMutex);
      // Returns false only when the lifetime passed without a stop; after a stop the thread has
      // nothing left to do.
      if (!m_stopped.wait_for(lock, std::chrono::duration<double>(m_options.lifetimeSeconds),
                              [this] { return m_stopping.load(); })) {
        // stop() locks the same mutex, which is not recursive, so calling it with the lock held
        // would deadlock.
        lock.unlock();
        stop();
      }
    });
  }
  m_server->listen_after_bind();
  stop();  // wakes the lifetime thread when the server ends some other way
  // Destroying a thread that is still joinable would terminate the process.
  if (lifetime.joinable()) lifetime.join();
  if (m_gated) {
    m_gated->closeGate();
    // Read before the wait, since the count falls while the answers finish and the message reports
    // how many there were.
    const unsigned under = m_gated->answersUnderWay();
    const bool all = m_gated->waitForAnswers(m_options.drainSeconds);
    if (under > 0)
      std::fprintf(stderr, "carwash_promo_server: %u answers were under way at the stop, %s\n", under,
                   all ? "each finished" : "some cut after the drain time");
  }
}

// Can be called repeatedly and from another thread: run() calls it again after the lifetime thread
// or an outside caller has.
void PromoServer::stop() {
  {
    // The flag changes under the mutex, so a waiter that has just tested it can't go to sleep and
    // miss the notification.
    std::lock_guard<std::mutex> lock(m_stopMutex);
    m_stopping = true;  // hanging and dripping answers end now; the others are drained by run()
  }
  m_stopped.notify_all();
  if (m_gated) m_gated->closeGate();
  if (m_server) m_server->stop();
}

// Leaves the request's log line pending on this thread; the hook, or a dropped connection, writes
// it later.
PromoServer::Exchange PromoServer::begin(const httplib::Request& req, Route route) {
  Exchange ex;
  // Cut from the raw target and split by parsePairs, the same parser that reads form bodies below.
  std::size_t q = req.target.find('?');
  std::string query = q == std::string::npos ? "" : req.target.substr(q + 1);
  ex.query = parsePairs(query);
  // The path test matters: "/other?r=getAuth/index" reaches handleUnknown and must stay Unknown.
  if (route == Route::Unknown && req.path == "/index.php") route = apiRoute(ex.param("r"));
  ex.route = route;
  ex.fault = m_options.faults.of(route);
  // A request may ask for a fault of its own (one server serves many test runs).
  if (auto asked = faultNamed(ex.param("fault")); asked && faultApplies(route, *asked)) ex.fault = *asked;

  LoggedRequest line;
  line.arrival = std::chrono::steady_clock::now();
  line.method = req.method;
  line.path = req.path;
  line.target = req.target;
  line.route = routeName(route);
  line.query = ex.query;
  line.body = req.body;
  std::string type = req.get_header_value("Content-Type");
  // Tests the beginning only, so a type followed by "; charset=UTF-8" is still read as a form.
  if (type.rfind("application/x-www-form-urlencoded", 0) == 0) {
    line.formBody = true;
    line.form = parsePairs(req.body);
  }
  line.fault = faultName(ex.fault);
  line.language = req.get_header_value("Accept-Language");
  t_pending = {&m_log, std::move(line)};
  return ex;
}

void PromoServer::hang(const httplib::Request& req) {
  // A client that gives up frees its thread at once, so abandoned hangs never starve
  // the other routes.
  writePendingLine(0);
  // If the socket isn't found this is -1, clientGone() then says no, and the hang runs until its
  // time is over or the server stops.
  int fd = connectionSocket(req);
  auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(m_options.hangSeconds);
  std::unique_lock<std::mutex> lock(m_stopMutex);
  // Wakes every 100 ms because a client that leaves doesn't signal m_stopped; a stop does, and
  // ends the wait at once.
  while (!m_stopping && std::chrono::steady_clock::now() < until && !clientGone(fd))
    m_stopped.wait_for(lock, std::chrono::milliseconds(100));
  lock.unlock();
  // The log line is already written, so this only shuts the connection down.
  dropConnection(req);
}

// Turns the finished body into what the fault makes of it. Faults not named in the switch end in
// the default, since they have changed the content before this call or need nothing here.
void PromoServer::send(Exchange& ex, httplib::Response& res, int status, std::string body, const std::string& type) {
  bool jsonRoute = isJsonRoute(ex.route);
  switch (ex.fault) {
    case Fault::Status500:
      res.status = 500;
      if (jsonRoute) res.set_content(R"({"success":false,"error":"internal server error"})", "application/json");
      else res.set_content(kErrorPage, "text/html; charset=utf-8");
      return;
    case Fault::NotJson:
      res.status = 200;
      res.set_content(kErrorPage, "text/html; charset=utf-8");
      return;
    case Fault::Truncated: {
      // The provider runs after this function has returned, so it shares ownership of the body.
      auto data = std::make_shared<std::string>(std::move(body));
      res.status = status;
      res.set_content_provider(data->size(), type, [data](std::size_t offset, std::size_t, httplib::DataSink& sink) {
        // The full length is announced but half is sent: a body of 1001 bytes stops after 500.
        std::size_t half = data->size() / 2;
        if (offset >= half) return false;  // closes the connection short of the length
        return sink.write(data->data() + offset, half - offset);
      });
      return;
    }
    case Fault::Slow: {
      auto data = std::make_shared<std::string>(std::move(body));
      // The wait for each byte: 20 bytes a second make it 50 ms. The lower bound of 1 avoids a
      // division by zero.
      auto tick = std::chrono::duration<double>(1.0 / std::max(1u, m_options.dripBytesPerSecond));
      res.status = status;
      res.set_content_provider(data->size(), type,
                               [this, data, tick](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                 std::unique_lock<std::mutex> lock(m_stopMutex);
                                 // True means the server is stopping, and returning false breaks
                                 // the answer off.
                                 if (m_stopped.wait_for(lock, tick, [this] { return m_stopping.load(); })) return false;
                                 // Released before writing, so a client that reads slowly doesn't
                                 // hold up the other waits or stop() on the shared mutex.
                                 lock.unlock();
                                 return sink.write(data->data() + offset, 1);
                               });
      return;
    }
    case Fault::Oversized: {
      // The JSON head opens a string that the filler never closes, so a parser must take it all as
      // one value. Other routes start with the first 64 bytes of the real body, so the content
      // looks right at first.
      std::string head = jsonRoute ? std::string(R"({"success":true,"padding":")") : body.substr(0, 64);
      std::size_t limit = m_options.oversizedBytes;
      res.status = status;
      // Chunked, so no length is announced and the client can't refuse by the header.
      res.set_chunked_content_provider(type, [this, head, limit](std::size_t offset, httplib::DataSink& sink) {
        if (m_stopping) return false;
        if (offset == 0) return sink.write(head.data(), head.size());
        // Tested between blocks, so the answer passes the limit by less than one. With a limit of
        // 100000 the JSON head's 27 bytes and two blocks make 131099, and then it ends.
        if (offset >= limit) {
          sink.done();
          return true;
        }
        // Static, so answers running side by side share one block.
        static const std::string filler(64 * 1024, 'x');
        return sink.write(filler.data(), filler.size());
      });
      return;
    }
    default:
      res.status = status;
      res.set_content(std::move(body), type);
  }
}

void PromoServer::sendJson(Exchange& ex, httplib::Response& res, const json& answer, int status) {
  std::string body = answer.dump();
  // An empty object is left alone, because the comma put in below needs a field after it.
  if (ex.fault == Fault::Deep && body.size() > 2 && body[0] == '{') {
    // Written as text: the library would recurse once per level to write it.
    const std::size_t n = m_options.deepLevels;
    // With two levels, {"a":1} becomes {"nested":[[]],"a":1}.
    body = "{\"nested\":" + std::string(n, '[') + std::string(n, ']') + "," + body.substr(1);
  }
  send(ex, res, status, std::move(body), "application/json; charset=utf-8");
}

std::string PromoServer::baseUrl(const httplib::Request& req) const {
  std::string host = req.get_header_value("Host");
  // The Host header goes into the links of the answer, so only characters of a host name, a port
  // or a bracketed IPv6 address pass; anything else falls back to the configured host and the
  // bound port.
  bool clean = !host.empty() && host.size() < 256 && std::all_of(host.begin(), host.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == ':' || c == '[' || c == ']';
  });
  if (!clean) host = m_options.host + ":" + std::to_string(m_port);
  return (m_options.tlsCert.empty() ? "http://" : "https://") + host + "/";
}

void PromoServer::handleApi(const httplib::Request& req, httplib::Response& res) {
  Exchange ex = begin(req, Route::Unknown);
  if (ex.fault == Fault::Refuse) return dropConnection(req);
  if (ex.fault == Fault::Hang) return hang(req);

  std::set<std::string> installed = parseKeyList(ex.param("installed_games"));
  std::string key = ex.param("key");
  // These three need a known game key; the reporting routes are answered without one.
  bool listing = ex.route == Route::Auth || ex.route == Route::Catalogue || ex.route == Route::Campaign;
  // Comes before the tests of fault and key, so an unknown route gets its 404 even when a refusal
  // was asked for.
  if (ex.route == Route::Unknown) return sendJson(ex, res, {{"success", false}, {"error", "unknown route"}}, 404);
  if (ex.fault == Fault::SuccessFalse || (listing && !m_catalogue.knowsKey(key))) {
    json no = {{"success", false}, {"error", ex.fault == Fault::SuccessFalse ? "refused" : "unknown game key"}};
    // The auth answer keeps its id field when it refuses, with 0 in place of an id.
    if (ex.route == Route::Auth) no["master_id"] = 0;
    return sendJson(ex, res, no);
  }
  // Added to the real total, so a list of 5 games announces 8.
  int extra = ex.fault == Fault::TotalMismatch ? 3 : 0;
  // Many games: the whole grown catalogue in the list, the whole of it in a campaign set;
  // the auth answer's first set keeps its usual size (both would pass a client's cap).
  const bool many = ex.fault == Fault::ManyGames;
  const Catalogue& games = many ? m_grown : m_catalogue;
  const unsigned setSize = many ? m_options.manyGames : m_options.bannerGames;
  switch (ex.route) {
    case Route::Auth: {
      // Each campaign set takes the next rotation value, counted across all clients; catalogue
      // answers leave it unchanged.
      json banners = games.campaignSet(installed, m_rotation++, m_options.bannerGames);
      json moreapps = games.catalogueAnswer(installed, baseUrl(req));
      banners["total"] = banners["total"].get<int>() + extra;
      moreapps["total"] = moreapps["total"].get<int>() + extra;
      return sendJson(ex, res,
                      {{"success", true},
                       {"master_id", masterIdFor(ex.param("udid"))},
                       {"banners", banners},
                       {"moreapps", moreapps},
                       {"banner_version", m_options.bannerVersion},
                       {"banner_align", m_options.bannerAlign},
                       {"image_h", m_catalogue.bannerImageH()},
                       {"image_v", m_catalogue.bannerImageV()}});
    }
    case Route::Catalogue:
    case Route::Campaign: {
      // Only the chosen branch is evaluated, so m_rotation advances for a campaign and not for a
      // catalogue.
      json answer = ex.route == Route::Catalogue ? games.catalogueAnswer(installed, baseUrl(req))
                                                 : games.campaignSet(installed, m_rotation++, setSize);
      answer["success"] = true;
      answer["total"] = answer["total"].get<int>() + extra;
      return sendJson(ex, res, answer);
    }
    default:
      // Reports: the answer is never examined, beyond being written to a silent log.
      return sendJson(ex, res, {{"success", true}});
  }
}

void PromoServer::handleImage(const httplib::Request& req, httplib::Response& res) {
  Exchange ex = begin(req, Route::Images);
  if (ex.fault == Fault::Refuse) return dropConnection(req);
  if (ex.fault == Fault::Hang) return hang(req);
  std::string name = req.matches[1];
  // The last dot splits the name: "a.b.png" gives "a.b" and ".png". Without a dot the stem is the
  // whole name and the extension is empty.
  const std::size_t dot = name.rfind('.');
  const std::string stem = name.substr(0, dot), ext = dot == std::string::npos ? "" : name.substr(dot);
  // A grown catalogue's icon is its original's picture.
  name = m_grown.iconFileOf(stem) + ext;
  if (ex.fault == Fault::HugePictures) name = ext == ".jpg" || ext == ".jpeg" ? "huge.jpg" : "huge.png";
  // Replaces the name whatever kind was asked for; the content type below follows the new name, so
  // a request for a .png is answered as image/jpeg.
  if (ex.fault == Fault::ManyScans) name = "scans.jpg";
  bool found = false;
  std::string bytes = readFile(m_options.imageDir + "/" + name, found);
  // Sent directly and not through send(), so a missing image is a plain 404 even under a fault.
  if (!found) {
    res.status = 404;
    res.set_content("no such image", "text/plain");
    return;
  }
  if (ex.fault == Fault::Corrupt) {
    // The header stays readable; every 7th byte of the rest is turned over.
    for (std::size_t i = 64; i < bytes.size(); i += 7) bytes[i] = static_cast<char>(~bytes[i]);
  }
  send(ex, res, 200, std::move(bytes), contentTypeOf(name));
}

// The answer's language, and that it follows the request's.
void PromoServer::inLanguage(httplib::Response& res, const std::string& language) {
  // Vary tells caches to keep a copy for each Accept-Language value, so one client's language
  // isn't served to another.
  res.set_header("Content-Language", language);
  res.set_header("Vary", "Accept-Language");
}

void PromoServer::handlePolicy(const httplib::Request& req, httplib::Response& res) {
  Exchange ex = begin(req, Route::Policy);
  if (ex.fault == Fault::Refuse) return dropConnection(req);
  if (ex.fault == Fault::Hang) return hang(req);
  const std::string language = answerLanguage(req.get_header_value("Accept-Language"), languagesOf(m_privacy.policies));
  inLanguage(res, language);
  // The lookup doesn't throw once the texts are loaded: the language is one of the map's keys or
  // "en", which load() requires. The page is a copy, so faults don't alter the stored one.
  std::string page = m_privacy.policies.at(language);
  if (ex.fault == Fault::ShortPage)
    page =
        "<html><body><h1>Privacy</h1><p>Our privacy policy is being updated. Please look again soon.</p></body></html>";
  if (ex.fault == Fault::NoBody) page = withoutBodyTags(page);
  send(ex, res, 200, std::move(page), "text/html; charset=utf-8");
}

void PromoServer::handleConsent(const httplib::Request& req, httplib::Response& res) {
  Exchange ex = begin(req, Route::Consent);
  if (ex.fault == Fault::Refuse) return dropConnection(req);
  if (ex.fault == Fault::Hang) return hang(req);
  // This answer has no success field of its own, so a refusal takes the form of "no consent
  // needed".
  if (ex.fault == Fault::AnsFalse || ex.fault == Fault::SuccessFalse) return sendJson(ex, res, {{"ans", false}});
  if (ex.fault == Fault::Bare) return sendJson(ex, res, {{"ans", true}});
  const std::string language = answerLanguage(req.get_header_value("Accept-Language"), languagesOf(m_privacy.consents));
  inLanguage(res, language);
  // A copy again: the two fields added below are for this request, and the link depends on its
  // Host header.
  nlohmann::json answer = m_privacy.consents.at(language);
  answer["ans"] = true;
  // Points back to this server, where handleLearnMore() logs the visit.
  answer["learn_more_link"] = baseUrl(req) + "learn-more";
  sendJson(ex, res, answer);
}

void PromoServer::handleLearnMore(const httplib::Request& req, httplib::Response& res) {
  Exchange ex = begin(req, Route::LearnMore);
  if (ex.fault == Fault::Refuse) return dropConnection(req);
  if (ex.fault == Fault::Hang) return hang(req);
  sendJson(ex, res, {{"success", true}});
}

// For a supervisor: answers while the server takes requests, never under a fault.
void PromoServer::handleHealth(const httplib::Request& req, httplib::Response& res) {
  // Fills the line itself instead of calling begin(), so neither the plan nor a fault parameter in
  // the query takes effect.
  LoggedRequest line;
  line.arrival = std::chrono::steady_clock::now();
  line.method = req.method;
  line.path = req.path;
  line.target = req.target;
  line.route = "health";
  line.fault = "none";
  t_pending = {&m_log, std::move(line)};
  // Over plain http this request is itself being answered, so the count is at least 1; over TLS
  // there is no gate and it stays 0.
  const unsigned under = m_gated ? m_gated->answersUnderWay() : 0;
  res.set_content(json{{"status", "ok"}, {"answers_under_way", under}}.dump(), "application/json");
}

void PromoServer::handleUnknown(const httplib::Request& req, httplib::Response& res) {
  // Called for the log line alone: the result is dropped, so no fault changes this 404.
  begin(req, Route::Unknown);
  res.status = 404;
  res.set_content("not found", "text/plain");
}

}  // namespace promoserver
