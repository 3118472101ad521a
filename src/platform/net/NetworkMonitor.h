#pragma once
#include "runtime/events/EventDispatcher.h"

namespace platform {

// Tells the game when the device's network changes: dispatches Event::NETWORK_CHANGE.
// On Linux it watches GLib's network monitor ("network-changed"), whose notices arrive
// through GLib's default main context; a runtime pump iterates that context once a
// frame without blocking, so the event comes on the event thread.
class NetworkMonitor : public runtime::EventDispatcher {
 public:
  static NetworkMonitor& instance();

  // Starts watching; safe to call again. False when the system offers no monitor (the
  // event can then still be raised by notifyChange).
  bool start();
  bool watching() const { return m_monitor != nullptr; }
  // Whether the system reports a usable network (true when unknown).
  bool networkAvailable() const;
  // Runs the pending GLib notices without waiting.
  void pump();
  // Raises the event now (the watcher's own path; also for the headless driver).
  void notifyChange();

 private:
  NetworkMonitor() = default;
  void* m_monitor = nullptr;  // GNetworkMonitor*
  unsigned long m_handler = 0;
  bool m_pumpAdded = false;
};

}  // namespace platform
