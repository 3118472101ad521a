/*
 * Sends the privacy requests with a size limit and, when asked, a language preference, and turns a
 * failed result into a line for the trace. It also decides whether a report address may be used,
 * by comparing its origin with the configured one.
 */
#include "game/privacy/PrivacyRequests.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "platform/overlay/GrownUpWords.h"
#include "platform/settings/Settings.h"

namespace game::privacy {

namespace {

// "scheme://host:port" of an address, in lower case; empty when it has none.
std::string origin(const std::string& url) {
  // The search for the end starts after "://", so those slashes do not cut the address short. With
  // no path, query or fragment the whole address is kept.
  const std::size_t scheme = url.find("://");
  if (scheme == std::string::npos || scheme == 0) return {};
  const std::size_t end = url.find_first_of("/?#", scheme + 3);
  std::string out = url.substr(0, end);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

}  // namespace

platform::Http::RequestId get(const std::string& url, platform::HttpCallback done, std::size_t maxBytes,
                              bool inGrownUpsLanguage) {
  platform::HttpOptions options;
  options.maxBytes = maxBytes;
  if (inGrownUpsLanguage) options.acceptLanguage = acceptLanguageFor(platform::GrownUpWords::current().language);
  return platform::Http::instance().get(url, std::move(done), options);
}

std::string acceptLanguageFor(const std::string& tag) {
  // A tag without a hyphen is its own primary, so "fr" gives "fr, en;q=0.5" and "en" stays "en".
  // "en-GB" gives "en-GB, en;q=0.9", with English not added twice.
  const std::string primary = tag.substr(0, tag.find('-'));
  std::string value = tag;
  if (primary != tag) value += ", " + primary + ";q=0.9";
  if (primary != "en") value += ", en;q=0.5";
  return value;
}

std::string describe(const platform::HttpResult& failed) {
  std::string why = failed.error;
  // The error text comes before the status; with neither, the line ends at the address.
  if (why.empty() && failed.status) why = "status " + std::to_string(failed.status);
  return "GET " + failed.url + (why.empty() ? "" : ": " + why);
}

bool reportAddressAllowed(const std::string& url) {
  const std::string& configured = platform::Settings::instance().privacyLearnMoreUrl;
  if (configured.empty()) return true;
  const std::string allowed = origin(configured);
  // Origins are compared as text, so a port written out on one side alone does not match. A
  // configured address without a scheme allows nothing.
  return !allowed.empty() && origin(url) == allowed;
}

}  // namespace game::privacy
