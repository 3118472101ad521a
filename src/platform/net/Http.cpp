/*
 * Holds the parts of the HTTP client that need no connection: the rule for which addresses may be
 * fetched, and the encoding of text for URLs and form bodies.
 */
#include "platform/net/Http.h"

#include <cctype>

#include <curl/curl.h>

namespace platform {

namespace {

bool isUnreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_' || c == '~';
}

// Writes one byte as two hex digits, high half first: 0xE9 gives %E9. The unsigned type keeps both
// indexes within 0 to 15.
void appendPercent(std::string& out, unsigned char c) {
  static const char* hex = "0123456789ABCDEF";
  out += '%';
  out += hex[c >> 4];
  out += hex[c & 15];
}

std::string formComponent(const std::string& text) {
  std::string out;
  for (unsigned char c : text) {
    if (c == ' ') out += '+';
    else if (isUnreserved(c) || c == '*') out += static_cast<char>(c);
    else appendPercent(out, c);
  }
  return out;
}

}  // namespace

HttpOptions Http::binaryOptions() {
  HttpOptions o;
  // Equal to the default DecodeLimits::maxInputBytes, so an image that just fits the download cap
  // also passes that check.
  o.maxBytes = 8 * 1024 * 1024;
  return o;
}

bool Http::allowedAddress(const std::string& url) {
  CURLU* u = curl_url();
  bool ok = false;
  if (curl_url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
    char* scheme = nullptr;
    char* host = nullptr;
    if (curl_url_get(u, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK && scheme &&
        curl_url_get(u, CURLUPART_HOST, &host, 0) == CURLUE_OK && host) {
      std::string s = scheme, h = host;
      for (char& c : h) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      bool loopback = h == "127.0.0.1" || h == "[::1]" || h == "localhost";
      ok = s == "https" || (s == "http" && loopback);
    }
    curl_free(scheme);
    curl_free(host);
  }
  curl_url_cleanup(u);
  return ok;
}

std::string Http::refusedAddressError(const std::string& url) {
  return "refused address (https, or http only on this machine): " + url;
}

std::string Http::urlEncode(const std::string& text, const std::string& keep) {
  std::string out;
  for (unsigned char c : text) {
    // A zero byte is encoded as %00 even when keep contains one.
    if (isUnreserved(c) || (c != 0 && keep.find(static_cast<char>(c)) != std::string::npos))
      out += static_cast<char>(c);
    else appendPercent(out, c);
  }
  return out;
}

std::string Http::formEncode(const FormFields& fields) {
  std::string out;
  for (const auto& [name, value] : fields) {
    // Each pair adds at least its "=", so out is empty only before the first one. The pairs a, "1
    // 2" and b, "x&y" give a=1+2&b=x%26y.
    if (!out.empty()) out += '&';
    out += formComponent(name);
    out += '=';
    out += formComponent(value);
  }
  return out;
}

}  // namespace platform
