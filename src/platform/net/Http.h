#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/layer/PlatformLayer.h"

namespace platform {

struct HttpOptions {
  long connectTimeoutMs = 10000;
  long totalTimeoutMs = 30000;
  // A transfer slower than this many bytes a second for lowSpeedSeconds is dropped.
  long lowSpeedBytesPerSecond = 16;
  long lowSpeedSeconds = 15;
  // Larger answers are refused (the transfer stops as soon as the cap is passed).
  std::size_t maxBytes = 2 * 1024 * 1024;
  // A PEM file of the certificate authorities to trust instead of the system's store
  // (a test's own CA); empty: the system's store.
  std::string caFile;
  long maxRedirects = 5;
  // The languages the answer is wanted in, as an Accept-Language header ("de, en;q=0.5");
  // empty, or holding anything but letters, digits and "-,;=.* ": no header.
  std::string acceptLanguage;
};

struct HttpResult {
  bool ok = false;    // a 1xx-3xx answer that arrived whole within the limits
  long status = 0;    // HTTP status, 0 when no answer arrived
  std::string body;   // the answer (also kept for error statuses)
  std::string error;  // why it failed, empty when ok
  std::string url;
};

using HttpCallback = std::function<void(const HttpResult&)>;
using FormFields = std::vector<std::pair<std::string, std::string>>;

// The HTTP client. Requests never block: answers, failures and timeouts are handed to
// their callbacks on the event thread by pump(), which the frame loop runs once a frame,
// in the order they arrive. https addresses are fetched anywhere, plain http only on
// this machine (127.0.0.1, [::1], localhost), and each redirect is held to the same rule
// before it is followed. A status of 400 or more is a failure. Implementations: CurlHttp (the network) and OfflineHttp
// (a device without network: every request fails).
class Http : public PlatformLayer<Http> {
 public:
  static constexpr const char* kLayerName = "HTTP client";
  using RequestId = std::uint64_t;

  RequestId get(const std::string& url, HttpCallback done, HttpOptions options = {}) {
    return request(url, nullptr, std::move(done), options);
  }
  // A form-encoded POST (application/x-www-form-urlencoded) of the fields, in order.
  RequestId postForm(const std::string& url, const FormFields& fields, HttpCallback done, HttpOptions options = {}) {
    const std::string body = formEncode(fields);
    return request(url, &body, std::move(done), options);
  }
  // A GET of binary data (images) under its own, larger, size cap.
  RequestId getBinary(const std::string& url, HttpCallback done, HttpOptions options = binaryOptions()) {
    return request(url, nullptr, std::move(done), options);
  }
  static HttpOptions binaryOptions();

  // Drops a request; its callback is not called.
  virtual void cancel(RequestId id) = 0;
  virtual void cancelAll() = 0;
  // Moves every request on without waiting and hands out what finished. Registered as
  // a runtime pump on the first request; tests may call it directly.
  virtual void pump() = 0;
  // Requests whose callback is still to come.
  virtual std::size_t activeCount() const = 0;
  // Blocks for at most limitMs until an active request's peer has sent or taken bytes
  // (returns at once when none is active). Only for runs on a virtual clock, which would
  // otherwise pass seconds of game time before a loopback answer could arrive.
  virtual void awaitActivity(int limitMs) { (void)limitMs; }

  // Percent-encodes every byte except the unreserved characters (letters, digits,
  // "-", ".", "_", "~") and those listed in `keep`.
  static std::string urlEncode(const std::string& text, const std::string& keep = "");
  // The form body: name=value pairs joined by "&"; spaces as "+", other reserved bytes
  // percent-encoded.
  static std::string formEncode(const FormFields& fields);
  // Whether the address may be fetched: any https address, or an http address of this
  // machine (127.0.0.1, [::1], localhost), so nothing goes out in the clear.
  static bool allowedAddress(const std::string& url);
  // The error of a request for an address allowedAddress refuses.
  static std::string refusedAddressError(const std::string& url);

 protected:
  // Starts a request: a GET, or a POST of `postBody` when it is given.
  virtual RequestId request(const std::string& url, const std::string* postBody, HttpCallback done,
                            const HttpOptions& options) = 0;
};

}  // namespace platform
