/*
 * Registers listeners at their sources and keeps one record for each combination of source, type,
 * handler and capture flag, so that one call can undo them all. Adding and removing act on the
 * source first and then on the record, while the mass removal works from the connections the
 * records hold.
 */
#include "game/webgame/utils/EventMap.h"

#include <algorithm>

namespace game {

void EventMap::addListener(const std::shared_ptr<runtime::EventDispatcher>& source, const std::string& type,
                           runtime::Listener listener, bool useCapture, int priority, bool useWeakReference) {
  if (!source) return;
  auto connection = source->addEventListener(type, listener, useCapture, priority);
  auto same = [&](const ListenerItem& i) { return i.sameAs(source.get(), type, listener, useCapture); };
  if (auto it = std::find_if(m_items.begin(), m_items.end(), same); it != m_items.end()) {
    it->connection = std::move(connection);  // the same registration, or a new one after it lapsed
    return;
  }
  m_items.push_back(
      {source, source.get(), type, std::move(listener), useCapture, priority, useWeakReference, std::move(connection)});
}

void EventMap::removeListener(const std::shared_ptr<runtime::EventDispatcher>& source, const std::string& type,
                              const runtime::Listener& listener, bool useCapture) {
  if (!source) return;
  source->removeEventListener(type, listener, useCapture);
  auto it = std::find_if(m_items.begin(), m_items.end(),
                         [&](const ListenerItem& i) { return i.sameAs(source.get(), type, listener, useCapture); });
  if (it != m_items.end()) m_items.erase(it);
}

void EventMap::removeAllListener() {
  // The front record is taken afresh each turn and leaves the list before its connection is cut,
  // so no iterator is held across disconnect().
  while (!m_items.empty()) {
    ListenerItem item = std::move(m_items.front());
    m_items.erase(m_items.begin());
    item.connection.disconnect();
  }
}

}  // namespace game
