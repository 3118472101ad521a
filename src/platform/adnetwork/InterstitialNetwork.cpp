/*
 * Hands network events to the functions registered for them through the event loop, so the code
 * that calls notify finishes its own state changes before a callback runs.
 */
#include "platform/adnetwork/InterstitialNetwork.h"

#include "runtime/core/EventLoop.h"

namespace platform {

void InterstitialNetwork::notify(Delegate event, const std::string& location, const std::string& error) {
  std::weak_ptr<int> life = m_life;
  runtime::EventLoop::instance().post([this, life, event, location, error] {
    if (life.expired()) return;
    // Looked up at delivery, so a function registered after notify still gets the event.
    auto it = m_callbacks.find(event);
    if (it == m_callbacks.end() || !it->second) return;
    auto callback = it->second;  // a callback may register another
    callback(location, error);
  });
}

}  // namespace platform
