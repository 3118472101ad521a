#pragma once
#include <map>
#include <memory>
#include <vector>

#include "platform/net/Http.h"

typedef void CURLM;

namespace platform {

// HTTP on libcurl's multi interface, driven by pump() (never blocking a frame). Redirects
// are followed here, one at a time, each to an address allowedAddress accepts; https
// peers are verified against the system's CA store (or HttpOptions::caFile); connect,
// total and low-speed timeouts and the answer size cap of HttpOptions.
class CurlHttp final : public Http {
 public:
  CurlHttp();
  ~CurlHttp() override;
  CurlHttp(const CurlHttp&) = delete;
  CurlHttp& operator=(const CurlHttp&) = delete;

  void cancel(RequestId id) override;
  void cancelAll() override;
  void pump() override;
  std::size_t activeCount() const override;
  void awaitActivity(int limitMs) override;

  struct Transfer;  // one transfer under way (internal)

 protected:
  RequestId request(const std::string& url, const std::string* postBody, HttpCallback done,
                    const HttpOptions& options) override;

 private:
  void ensurePumped();
  // Sets a transfer's handle up for its (next) address.
  void setUp(Transfer& t, const std::string& url);
  // A redirect answer: restarts the transfer at its target when the rules allow it.
  bool followRedirect(Transfer& t, long status, std::string& error);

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
  unsigned m_pump = 0;  // runtime::Runtime::PumpId, 0 until the first request
};

}  // namespace platform
