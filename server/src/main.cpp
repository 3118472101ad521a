// The reference promotion server: see server/README.md.
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "PromoServer.h"

namespace {

using promoserver::ServerOptions;

const char* kUsage =
    "usage: carwash_promo_server [options]\n"
    "  --host ADDR            address to listen on (default 127.0.0.1)\n"
    "  --port N               port (default 0: a free port)\n"
    "  --port-file FILE       write the port here once listening\n"
    "  --data DIR             catalogue, policy pages and consent texts (default: the source tree's server/data)\n"
    "  --images DIR           images served under images/uploads/ (default: the build's rendered art)\n"
    "  --log FILE             request log, one JSON line a request (\"-\": stdout)\n"
    "  --fault ROUTE=MODE     a fault for a route; may be given again (ROUTE may be a comma list, api or all)\n"
    "  --tls-cert FILE        serve HTTPS with this certificate (PEM) ...\n"
    "  --tls-key FILE         ... and this private key (PEM)\n"
    "  --banner-version N     banner_version of the auth answer (default 2; 0 leaves the client's)\n"
    "  --banner-align N       banner_align of the auth answer (default 0: the client's)\n"
    "  --banner-games N       games in a campaign set (default 5)\n"
    "  --hang-seconds S       how long a hanging answer hangs (default 120)\n"
    "  --threads N            answers served at once (default 64)\n"
    "  --drip-rate N          bytes a second of a slow answer (default 4)\n"
    "  --oversized-bytes N    length of an oversized answer (default 33554432)\n"
    "  --deep-levels N        nesting of a deep answer's extra field (default 150000)\n"
    "  --many-games N         games of a many-games catalogue and campaign set (default 10000)\n"
    "  --request-seconds S    a client's time to send a whole request, from its first byte (default 5)\n"
    "  --drain-seconds S      at SIGTERM, the time the answers under way have to finish (default 10)\n"
    "  --lifetime S           stop by itself after S seconds (default: never)\n"
    "  --exit-with-parent     stop when the process that started it ends\n"
    "routes: auth catalogue campaign catalogue-click catalogue-impression impression click images\n"
    "        policy consent learn-more (and health: GET /health, never faulted)\n"
    "modes: refuse hang slow 500 not-json truncated oversized success-false total-mismatch\n"
    "       short-page no-body ans-false bare corrupt deep huge-pictures many-scans many-games\n"
    "a request may ask for a mode of its own: ?fault=MODE (when the mode applies to its route)\n";

// Accepts the text only when strtod consumes all of it and the result lies in [lo, hi]. "12x"
// fails because `end` stops at the x, and a NaN fails both comparisons. Empty text needs its own
// test, as `end` would point at the terminator there too. `out` is overwritten even when the
// answer is false.
bool number(const std::string& text, double lo, double hi, double& out) {
  char* end = nullptr;
  out = std::strtod(text.c_str(), &end);
  return !text.empty() && end && *end == '\0' && out >= lo && out <= hi;
}

// False with `error` set on a bad command line.
bool parse(int argc, char** argv, ServerOptions& o, bool& help, std::string& error) {
  std::vector<std::string> args(argv + 1, argv + argc);
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string name = args[i], value;
    // Splits at the first "=" only, so "--fault=images=slow" gives the name "--fault" and the
    // value "images=slow".
    if (std::size_t eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
      value = name.substr(eq + 1);
      name = name.substr(0, eq);
    } else if (name != "--help" && name != "-h" && name != "--exit-with-parent") {
      // The next argument becomes the value whatever it looks like, even when it begins with
      // dashes. An unknown option is reported only further down, so as the last argument it is
      // told that it needs a value.
      if (i + 1 >= args.size()) {
        error = name + " needs a value";
        return false;
      }
      value = args[++i];
    }
    double n = 0;
    // Leaves the parsed number in `n`, or sets the error text, so a numeric option below needs
    // only its range and its cast.
    auto num = [&](double lo, double hi) {
      if (number(value, lo, hi, n)) return true;
      error = "bad value for " + name + ": " + value;
      return false;
    };
    // Help only sets a flag and parsing goes on, so a bad option after it still fails the command
    // line.
    if (name == "--help" || name == "-h") help = true;
    else if (name == "--exit-with-parent") prctl(PR_SET_PDEATHSIG, SIGTERM);
    else if (name == "--host") o.host = value;
    else if (name == "--port") {
      // The range is checked on the double before the cast, which keeps the conversion in bounds;
      // a fraction is cut off, so "80.9" becomes 80.
      if (!num(0, 65535)) return false;
      o.port = static_cast<int>(n);
    } else if (name == "--port-file") o.portFile = value;
    else if (name == "--data") o.dataDir = value;
    else if (name == "--images") o.imageDir = value;
    else if (name == "--log") o.logFile = value;
    else if (name == "--tls-cert") o.tlsCert = value;
    else if (name == "--tls-key") o.tlsKey = value;
    else if (name == "--fault") {
      // An empty string from add() means the fault was accepted. Repeated options all add to the
      // same plan.
      error = o.faults.add(value);
      if (!error.empty()) return false;
    } else if (name == "--banner-version") {
      if (!num(0, 2)) return false;
      o.bannerVersion = static_cast<int>(n);
    } else if (name == "--banner-align") {
      if (!num(-1, 1)) return false;
      o.bannerAlign = static_cast<int>(n);
    } else if (name == "--banner-games") {
      if (!num(0, 100)) return false;
      o.bannerGames = static_cast<unsigned>(n);
    } else if (name == "--hang-seconds") {
      if (!num(0, 86400)) return false;
      o.hangSeconds = n;
    } else if (name == "--threads") {
      if (!num(1, 1024)) return false;
      o.threads = static_cast<unsigned>(n);
    } else if (name == "--drip-rate") {
      if (!num(1, 1e6)) return false;
      o.dripBytesPerSecond = static_cast<unsigned>(n);
    } else if (name == "--oversized-bytes") {
      if (!num(1, 1e10)) return false;
      o.oversizedBytes = static_cast<std::size_t>(n);
    } else if (name == "--deep-levels") {
      if (!num(1, 1e7)) return false;
      o.deepLevels = static_cast<unsigned>(n);
    } else if (name == "--many-games") {
      if (!num(1, 100000)) return false;
      o.manyGames = static_cast<unsigned>(n);
    } else if (name == "--request-seconds") {
      if (!num(0.1, 3600)) return false;
      o.requestSeconds = n;
    } else if (name == "--drain-seconds") {
      if (!num(0, 3600)) return false;
      o.drainSeconds = n;
    } else if (name == "--lifetime") {
      if (!num(0, 1e7)) return false;
      o.lifetimeSeconds = n;
    } else {
      error = "unknown option " + name;
      return false;
    }
  }
  // True when exactly one of the two is set. main() relies on this when it judges TLS by the
  // certificate alone.
  if (o.tlsCert.empty() != o.tlsKey.empty()) {
    error = "--tls-cert and --tls-key go together";
    return false;
  }
  return true;
}

}  // namespace

// Exit status 2 stands for a bad command line or data that would not load, 1 for a failed bind,
// and 0 for help or a finished run.
int main(int argc, char** argv) {
  ServerOptions options;
  // The built-in folders are set before parsing so that --data and --images can replace them.
  options.dataDir = CARWASH_PROMO_DATA_DIR;
  options.imageDir = CARWASH_PROMO_IMAGE_DIR;
  bool help = false;
  std::string error;
  if (!parse(argc, argv, options, help, error)) {
    std::cerr << "carwash_promo_server: " << error << "\n" << kUsage;
    return 2;
  }
  // Answered before any data is loaded, so help works even when the data folder is missing.
  if (help) {
    std::cout << kUsage;
    return 0;
  }
  promoserver::Catalogue catalogue;
  if (!catalogue.load(options.dataDir, error)) {
    std::cerr << "carwash_promo_server: " << error << "\n";
    return 2;
  }
  promoserver::PrivacyTexts privacy;
  if (!privacy.load(options.dataDir, error)) {
    std::cerr << "carwash_promo_server: " << error << "\n";
    return 2;
  }

  // A client that goes away mid-answer must not end the server; the stop signals are
  // taken by a watcher thread.
  signal(SIGPIPE, SIG_IGN);
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGTERM);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGHUP);
  // Must come before any other thread is started, because new threads inherit this mask. A thread
  // with these signals unblocked could receive one and end the process by the default action,
  // without reaching stop().
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  // Taken out now because `options` is moved into the server below, while the listening message
  // still needs these values.
  std::string faults = options.faults.describe();
  bool tls = !options.tlsCert.empty();
  std::string host = options.host;
  promoserver::PromoServer server(std::move(options), std::move(catalogue), std::move(privacy));
  if (!server.bind(error)) {
    std::cerr << "carwash_promo_server: " << error << "\n";
    return 1;
  }
  // sigwait() takes one blocked stop signal, including the SIGTERM that --exit-with-parent asks
  // the kernel for, and turns it into an ordinary call to stop() on a normal thread, free of the
  // limits on signal handlers. The thread then ends, so a second stop signal finds nobody waiting
  // for it. It refers to `server` and `stopSignals` in the frame of main().
  std::thread watcher([&] {
    int sig = 0;
    sigwait(&stopSignals, &sig);
    server.stop();
  });
  // Detached rather than joined: run() can also end through --lifetime with no signal sent, and a
  // join would then wait for ever.
  watcher.detach();
  // Printed after bind(), so a client that reads it finds the socket bound and, with port 0, the
  // port actually chosen. It goes to stderr because "--log -" puts the request log on stdout.
  std::cerr << "carwash_promo_server: listening on " << (tls ? "https://" : "http://") << host << ":" << server.port()
            << "/" << (faults.empty() ? "" : " with faults " + faults) << std::endl;
  server.run();
  return 0;
}
