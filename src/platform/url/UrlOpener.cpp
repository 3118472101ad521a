/*
 * Takes an address through a chain of checks before a platform-specific launcher sees it. Its
 * scheme must be on a short list and its bytes printable; then canOpen is asked about the scheme,
 * and a store address without a handler is swapped for its https page and asked about again.
 * Refusals are returned at once and also posted to the callback through the event loop, while an
 * accepted address is remembered and given to launch, which reports the end later.
 */
#include "platform/url/UrlOpener.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "runtime/core/EventLoop.h"
#include "runtime/trace/Trace.h"

namespace platform {
namespace {

std::string lowerScheme(const std::string& address) {
  auto colon = address.find(':');
  if (colon == std::string::npos || colon == 0) return {};
  std::string scheme = address.substr(0, colon);
  for (char c : scheme)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') return {};
  std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return scheme;
}

bool hasControlBytes(const std::string& address) {
  return std::any_of(address.begin(), address.end(), [](unsigned char c) { return c < 0x20 || c == 0x7F; });
}

// For trace lines: control bytes of a refused address shown as \xNN, one line always.
std::string printable(const std::string& address) {
  std::string out;
  for (unsigned char c : address) {
    if (c < 0x20 || c == 0x7F) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02X", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

}  // namespace

bool UrlOpener::allowedScheme(const std::string& address) {
  std::string s = lowerScheme(address);
  return s == "http" || s == "https" || s == "market" || s == "itms-apps";
}

std::string UrlOpener::webPageOf(const std::string& storeAddress) {
  const std::string scheme = lowerScheme(storeAddress);
  if (scheme != "market" && scheme != "itms-apps") return {};
  // After "scheme://": market keeps its path and query under Google Play's apps; the
  // App Store keeps its path and query on its web host.
  std::string rest = storeAddress.substr(scheme.size() + 1);
  // Looks for the slashes at the start only, so a later "//" in the path stays.
  if (rest.rfind("//", 0) == 0) rest.erase(0, 2);
  if (scheme == "market") return "https://play.google.com/store/apps/" + rest;
  const auto slash = rest.find('/');
  return "https://apps.apple.com" + (slash == std::string::npos ? std::string("/") : rest.substr(slash));
}

void UrlOpener::later(Done done, Status status) {
  // Calling an empty std::function throws, so nothing is posted for one.
  if (!done) return;
  runtime::EventLoop::instance().post([done = std::move(done), status = std::move(status)] { done(status); });
}

Status UrlOpener::open(const std::string& address, Done done) {
  if (!allowedScheme(address) || hasControlBytes(address)) {
    runtime::trace("[url] refused address: " + printable(address));
    Status refused = Status::failure("refused address: " + printable(address));
    later(std::move(done), refused);
    return refused;
  }
  std::string target = address;
  std::string scheme = lowerScheme(address);
  if (!canOpen(scheme)) {
    if (std::string web = webPageOf(address); !web.empty()) {
      runtime::trace("[url] nothing opens " + scheme + ": addresses here: the store's web page instead, " + web);
      target = web;
      // The second canOpen check must ask about the page's scheme, not the store's.
      scheme = "https";
    }
  }
  if (!canOpen(scheme)) {
    runtime::trace("[url] nothing opens " + target);
    Status none = Status::failure("nothing here opens " + target);
    later(std::move(done), none);
    return none;
  }
  // Set before launch, so it also holds an address whose launch later reports failure.
  m_last = target;
  // Launchers may call done without testing it, so an empty one becomes a function that does
  // nothing.
  launch(
      target, done ? std::move(done) : [](const Status&) {});
  return Status::success();
}

}  // namespace platform
