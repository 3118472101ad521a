#pragma once
#include <memory>
#include <string>
#include <vector>

#include "runtime/events/EventDispatcher.h"

namespace game {

// One registered listener. Equal records share source, type, handler and capture flag.
struct ListenerItem {
  std::weak_ptr<runtime::EventDispatcher> dispatcher;
  runtime::EventDispatcher* source = nullptr;  // identity, valid while dispatcher lives
  std::string eventType;
  runtime::Listener listener;
  bool useCapture = false;
  int priority = 0;
  bool useWeakReference = false;
  runtime::Connection connection;  // the registration this record made

  bool sameAs(const runtime::EventDispatcher* src, const std::string& type, const runtime::Listener& l,
              bool capture) const {
    return source == src && eventType == type && listener == l && useCapture == capture;
  }
};

// Lets a step register listeners on many nodes and take them all off with one call.
class EventMap {
 public:
  EventMap() = default;
  EventMap(const EventMap&) = delete;
  EventMap& operator=(const EventMap&) = delete;
  // An owner that forgets to dispose still leaves nothing registered.
  ~EventMap() { removeAllListener(); }

  void addListener(const std::shared_ptr<runtime::EventDispatcher>& source, const std::string& type,
                   runtime::Listener listener, bool useCapture = false, int priority = 0,
                   bool useWeakReference = false);
  void removeListener(const std::shared_ptr<runtime::EventDispatcher>& source, const std::string& type,
                      const runtime::Listener& listener, bool useCapture = false);
  void removeAllListener();
  std::size_t size() const { return m_items.size(); }

 private:
  std::vector<ListenerItem> m_items;
};

}  // namespace game
