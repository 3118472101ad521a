#include "platform/url/UrlOpener.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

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

Status UrlOpener::open(const std::string& address) {
  if (!allowedScheme(address) || hasControlBytes(address)) {
    runtime::trace("[url] refused address: " + printable(address));
    return Status::failure("refused address: " + address);
  }
  m_last = address;
  return launch(address);
}

}  // namespace platform
