#pragma once
#include <vector>

#include "platform/net/Http.h"

namespace platform {

// A device without network: every request fails ("network unavailable"), handed out by
// the next pump as a real failure would be, never inside the call that made it. For runs
// that must not reach the network (--offline) and for trying the game without it.
class OfflineHttp final : public Http {
 public:
  OfflineHttp() = default;
  ~OfflineHttp() override;
  OfflineHttp(const OfflineHttp&) = delete;
  OfflineHttp& operator=(const OfflineHttp&) = delete;

  void cancel(RequestId id) override;
  void cancelAll() override { m_pending.clear(); }
  void pump() override;
  std::size_t activeCount() const override { return m_pending.size(); }

 protected:
  RequestId request(const std::string& url, const std::string* postBody, HttpCallback done,
                    const HttpOptions& options) override;

 private:
  struct Pending {
    RequestId id;
    HttpResult result;
    HttpCallback done;
  };
  std::vector<Pending> m_pending;
  RequestId m_nextId = 1;
  unsigned m_pump = 0;  // runtime::Runtime::PumpId, 0 until the first request
};

}  // namespace platform
