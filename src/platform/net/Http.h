#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

typedef void CURLM;
typedef void CURL;

namespace platform {

struct HttpOptions {
  long connectTimeoutMs = 10000;
  long totalTimeoutMs = 30000;
  // A transfer slower than this many bytes a second for lowSpeedSeconds is dropped.
  long lowSpeedBytesPerSecond = 16;
  long lowSpeedSeconds = 15;
  // Larger answers are refused (the transfer stops as soon as the cap is passed).
  std::size_t maxBytes = 2 * 1024 * 1024;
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

// HTTP client on libcurl's multi interface. Transfers are driven once a frame by a
// runtime pump (never blocking the frame); answers, failures and timeouts are handed to
// their callbacks on the event thread, in the order they arrive. Only http and https
// addresses are fetched (redirects included); https peers are verified against the
// system's CA store. A status of 400 or more is a failure.
class Http {
 public:
  using RequestId = std::uint64_t;

  static Http& instance();
  Http(const Http&) = delete;
  Http& operator=(const Http&) = delete;

  RequestId get(const std::string& url, HttpCallback done, HttpOptions options = {});
  // A form-encoded POST (application/x-www-form-urlencoded) of the fields, in order.
  RequestId postForm(const std::string& url, const FormFields& fields, HttpCallback done, HttpOptions options = {});
  // A GET of binary data (images) under its own, larger, size cap.
  RequestId getBinary(const std::string& url, HttpCallback done, HttpOptions options = binaryOptions());
  static HttpOptions binaryOptions();

  // Drops a transfer; its callback is not called.
  void cancel(RequestId id);
  void cancelAll();
  // Moves every transfer on without waiting and hands out what finished. Registered as
  // a runtime pump on first use; tests may call it directly.
  void pump();
  std::size_t activeCount() const;

  // Percent-encodes every byte except the unreserved characters (letters, digits,
  // "-", ".", "_", "~") and those listed in `keep`.
  static std::string urlEncode(const std::string& text, const std::string& keep = "");
  // The form body: name=value pairs joined by "&"; spaces as "+", other reserved bytes
  // percent-encoded.
  static std::string formEncode(const FormFields& fields);
  // Whether the address is an http or https address.
  static bool allowedAddress(const std::string& url);

  struct Transfer;  // one transfer under way (internal)

 private:
  Http();
  ~Http();
  RequestId start(const std::string& url, const std::string* postBody, HttpCallback done, const HttpOptions& options);
  void ensurePumped();

  CURLM* m_multi = nullptr;
  RequestId m_nextId = 1;
  std::map<RequestId, std::unique_ptr<Transfer>> m_transfers;
  // Requests refused before starting; their failure is handed out by the next pump.
  struct Refused {
    RequestId id;
    HttpResult result;
    HttpCallback done;
  };
  std::vector<Refused> m_refused;
  bool m_pumpAdded = false;
};

}  // namespace platform
