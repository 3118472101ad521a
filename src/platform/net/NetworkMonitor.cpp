/*
 * Turns GLib's "network-changed" signal into an event on this singleton. start() connects the
 * signal and registers a pump; iterating GLib's default context there calls onNetworkChanged,
 * which reaches the listeners through notifyChange().
 */
#include "platform/net/NetworkMonitor.h"

#include <gio/gio.h>

#include "runtime/core/Runtime.h"

namespace platform {
namespace {

void onNetworkChanged(GNetworkMonitor*, gboolean, gpointer self) { static_cast<NetworkMonitor*>(self)->notifyChange(); }

}  // namespace

NetworkMonitor& NetworkMonitor::instance() {
  static NetworkMonitor monitor;
  return monitor;
}

bool NetworkMonitor::start() {
  if (m_monitor) return true;
  GNetworkMonitor* monitor = g_network_monitor_get_default();
  // m_monitor is still null here, so a later start() tries again.
  if (!monitor) return false;
  m_monitor = monitor;
  m_handler = g_signal_connect(monitor, "network-changed", G_CALLBACK(onNetworkChanged), this);
  // Keeps the pump to one registration, as a second would iterate the context twice a frame.
  if (!m_pumpAdded) {
    m_pumpAdded = true;
    runtime::Runtime::instance().addPump([this] { pump(); });
  }
  return true;
}

bool NetworkMonitor::networkAvailable() const {
  if (!m_monitor) return true;
  return g_network_monitor_get_network_available(static_cast<GNetworkMonitor*>(m_monitor));
}

void NetworkMonitor::pump() {
  // Bounded, so a flood of notices cannot hold up a frame.
  for (int i = 0; i < 64 && g_main_context_iteration(nullptr, FALSE); ++i) {}
}

void NetworkMonitor::notifyChange() {
  runtime::Event e(runtime::Event::NETWORK_CHANGE);
  dispatchEvent(e);
}

}  // namespace platform
