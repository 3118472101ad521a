/*
 * Queues a failed result for each request and lets pump, registered at the first one, hand them
 * out; the destructor removes that pump, whose lambda holds this.
 */
#include "platform/net/impl/OfflineHttp.h"

#include "runtime/core/Runtime.h"
#include "runtime/trace/Trace.h"

namespace platform {

OfflineHttp::~OfflineHttp() {
  if (m_pump) runtime::Runtime::instance().removePump(m_pump);
}

Http::RequestId OfflineHttp::request(const std::string& url, const std::string*, HttpCallback done,
                                     const HttpOptions&) {
  if (!m_pump) m_pump = runtime::Runtime::instance().addPump([this] { pump(); });
  HttpResult r;
  r.url = url;
  // The address is judged first, so a forbidden one gets the same error here as with a network.
  r.error = allowedAddress(url) ? "network unavailable" : refusedAddressError(url);
  const RequestId id = m_nextId++;
  m_pending.push_back({id, std::move(r), std::move(done)});
  return id;
}

void OfflineHttp::cancel(RequestId id) {
  std::erase_if(m_pending, [id](const Pending& p) { return p.id == id; });
}

void OfflineHttp::pump() {
  // Handed out after taking them all: a callback may make or cancel requests.
  std::vector<Pending> due = std::move(m_pending);
  // A moved-from vector need not be empty.
  m_pending.clear();
  for (auto& p : due)
    if (p.done) runtime::runGuarded([&] { p.done(p.result); });
}

}  // namespace platform
