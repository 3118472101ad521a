#pragma once
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>

#include "Catalogue.h"
#include "Faults.h"
#include "Languages.h"
#include "RequestLog.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace promoserver {

class GatedServer;

struct ServerOptions {
  std::string host = "127.0.0.1";
  int port = 0;  // 0: a free port
  std::string portFile;
  std::string dataDir;   // games.json, the privacy pages and consent.json
  std::string imageDir;  // the files served under images/uploads/
  std::string logFile;   // empty: no request log
  std::string tlsCert, tlsKey;
  FaultPlan faults;
  int bannerVersion = 2;  // sent as `banner_version` (0 leaves the client's own)
  int bannerAlign = 0;    // sent as `banner_align`
  unsigned bannerGames = 5;
  double hangSeconds = 120;
  unsigned threads = 64;  // answers served at once (hanging and dripping ones hold one each)
  unsigned dripBytesPerSecond = 4;
  std::size_t oversizedBytes = 32u * 1024 * 1024;
  unsigned deepLevels = 150000;  // nesting of a `deep` answer's extra field
  unsigned manyGames = 10000;    // games of a `many-games` catalogue and campaign set
  double lifetimeSeconds = 0;    // 0: until stopped
  double requestSeconds = 5;     // a client's time to send a whole request, from its first byte
  double drainSeconds = 10;      // at a stop, how long the answers under way may take to finish
};

// The reference promotion server: the promotion API under index.php, the images, the
// privacy policy page and the consent-zone answer (both in the language the request asks
// for, where the server has it), each with its fault mode.
class PromoServer {
 public:
  PromoServer(ServerOptions options, Catalogue catalogue, PrivacyTexts privacy);
  ~PromoServer();

  // Binds the listening socket (and writes the port file); false with `error` set.
  bool bind(std::string& error);
  int port() const { return m_port; }
  // Serves until stop(), then lets the answers under way finish (within the drain time);
  // stop() may be called from any thread (or a signal watcher): it takes no more requests
  // and ends hanging and dripping answers at once.
  void run();
  void stop();

 private:
  struct Exchange;

  void handleApi(const httplib::Request& req, httplib::Response& res);
  void handleImage(const httplib::Request& req, httplib::Response& res);
  void handlePolicy(const httplib::Request& req, httplib::Response& res);
  void handleConsent(const httplib::Request& req, httplib::Response& res);
  void handleLearnMore(const httplib::Request& req, httplib::Response& res);
  void handleHealth(const httplib::Request& req, httplib::Response& res);
  void handleUnknown(const httplib::Request& req, httplib::Response& res);
  static void inLanguage(httplib::Response& res, const std::string& language);

  Exchange begin(const httplib::Request& req, Route route);
  // Sends `body` as the answer, through the route's transport fault if it has one.
  void send(Exchange& ex, httplib::Response& res, int status, std::string body, const std::string& type);
  void sendJson(Exchange& ex, httplib::Response& res, const nlohmann::json& answer, int status = 200);
  void hang(const httplib::Request& req);
  std::string baseUrl(const httplib::Request& req) const;

  ServerOptions m_options;
  Catalogue m_catalogue;
  Catalogue m_grown;  // the catalogue of `many-games`
  PrivacyTexts m_privacy;
  RequestLog m_log;
  std::unique_ptr<httplib::Server> m_server;
  GatedServer* m_gated = nullptr;  // m_server over plain http
  int m_port = 0;
  std::atomic<unsigned> m_rotation{0};
  std::atomic<bool> m_stopping{false};
  std::mutex m_stopMutex;
  std::condition_variable m_stopped;
};

}  // namespace promoserver
