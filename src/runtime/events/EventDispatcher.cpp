#include "runtime/events/EventDispatcher.h"

#include "runtime/core/Runtime.h"

#include <algorithm>

namespace runtime {

namespace {
// Key kinds, kept in the last key byte so that the three ways of naming a handler never
// compare equal to each other.
constexpr std::size_t kKindByte = 23;
constexpr unsigned char kMethodKind = 1, kTagKind = 2, kFreshKind = 3;
const char kFreshOwner = 0;
std::uint64_t g_nextFresh = 1;
}  // namespace

Listener::Listener(Fn fn) : m_fn(std::move(fn)), m_owner(&kFreshOwner) {
  std::uint64_t id = g_nextFresh++;
  std::memcpy(m_key.data(), &id, sizeof id);
  m_key[kKindByte] = kFreshKind;
}

Listener::Listener(Fn fn, const void* key, int tag) : m_fn(std::move(fn)), m_owner(key) {
  std::memcpy(m_key.data(), &tag, sizeof tag);
  m_key[kKindByte] = kTagKind;
}

void Listener::setMethodKey(const void* bytes, std::size_t n) {
  m_key.fill(0);
  std::memcpy(m_key.data(), bytes, std::min(n, kKindByte));
  m_key[kKindByte] = kMethodKind;
}

struct EventDispatcher::Entry {
  Listener listener;
  bool capture;
  int priority;
  bool removed = false;
};

EventDispatcher::~EventDispatcher() {
  // Entries may still sit in a snapshot of a running dispatch: mark them so it skips them.
  for (auto& [type, list] : m_listeners)
    for (auto& e : *list) e->removed = true;
}

void EventDispatcher::addEventListener(const std::string& type, Listener listener, bool useCapture, int priority) {
  auto& slot = m_listeners[type];
  if (slot) {
    for (auto& e : *slot)
      if (e->capture == useCapture && e->listener == listener && !e->listener.expired()) return;
  }
  // Copy on write: a running dispatch keeps walking the list it started with.
  auto next = slot ? std::make_shared<EntryList>(*slot) : std::make_shared<EntryList>();
  std::erase_if(*next, [](const auto& e) { return e->listener.expired(); });
  auto entry = std::make_shared<Entry>(Entry{std::move(listener), useCapture, priority});
  auto at = std::find_if(next->begin(), next->end(), [&](const auto& e) { return e->priority < priority; });
  next->insert(at, std::move(entry));
  slot = std::move(next);
  listenersChanged(type);
}

void EventDispatcher::removeEventListener(const std::string& type, const Listener& listener, bool useCapture) {
  auto it = m_listeners.find(type);
  if (it == m_listeners.end()) return;
  auto next = std::make_shared<EntryList>();
  bool found = false;
  for (auto& e : *it->second) {
    if (!found && e->capture == useCapture && e->listener == listener) {
      e->removed = true;
      found = true;
    } else {
      next->push_back(e);
    }
  }
  if (!found) return;
  if (next->empty()) m_listeners.erase(it);
  else it->second = std::move(next);
  listenersChanged(type);
}

Listener EventDispatcher::on(const std::string& type, Listener::Fn fn, bool useCapture, int priority) {
  Listener l(std::move(fn));
  addEventListener(type, l, useCapture, priority);
  return l;
}

void EventDispatcher::removeAllEventListeners() {
  auto old = std::move(m_listeners);
  m_listeners.clear();
  for (auto& [type, list] : old) {
    for (auto& e : *list) e->removed = true;
    listenersChanged(type);
  }
}

bool EventDispatcher::hasEventListener(const std::string& type) const {
  auto it = m_listeners.find(type);
  if (it == m_listeners.end()) return false;
  return std::any_of(it->second->begin(), it->second->end(),
                     [](const auto& e) { return !e->removed && !e->listener.expired(); });
}

bool EventDispatcher::willTrigger(const std::string& type) const {
  if (hasEventListener(type)) return true;
  std::vector<std::shared_ptr<EventDispatcher>> path;
  propagationPath(path);
  return std::any_of(path.begin(), path.end(), [&](const auto& d) { return d->hasEventListener(type); });
}

void EventDispatcher::begin(Event& e, EventDispatcher* target) {
  e.m_stopped = e.m_stoppedImmediate = e.m_defaultPrevented = false;
  e.m_target = target;
}

bool EventDispatcher::dispatchEvent(Event& e) {
  auto hold = keepAlive();
  std::vector<std::shared_ptr<EventDispatcher>> path;
  propagationPath(path);
  begin(e, this);

  e.m_phase = EventPhase::Capturing;
  for (auto it = path.rbegin(); it != path.rend() && !e.m_stopped; ++it) {
    e.m_currentTarget = it->get();
    (*it)->runListeners(e, true);
  }
  if (!e.m_stopped) {
    e.m_phase = EventPhase::AtTarget;
    e.m_currentTarget = this;
    runListeners(e, false);
  }
  if (e.m_bubbles) {
    e.m_phase = EventPhase::Bubbling;
    for (auto it = path.begin(); it != path.end() && !e.m_stopped; ++it) {
      e.m_currentTarget = it->get();
      (*it)->runListeners(e, false);
    }
  }
  e.m_phase = EventPhase::None;
  e.m_currentTarget = nullptr;
  return !e.m_defaultPrevented;
}

bool EventDispatcher::dispatchToTargetOnly(Event& e) {
  auto hold = keepAlive();
  begin(e, this);
  e.m_phase = EventPhase::AtTarget;
  e.m_currentTarget = this;
  runListeners(e, false);
  e.m_phase = EventPhase::None;
  e.m_currentTarget = nullptr;
  return !e.m_defaultPrevented;
}

void EventDispatcher::runListeners(Event& e, bool capturePhase) {
  auto it = m_listeners.find(e.type());
  if (it == m_listeners.end()) return;
  std::shared_ptr<EntryList> snapshot = it->second;
  bool lapsed = false;
  for (auto& entry : *snapshot) {
    if (entry->removed || entry->capture != capturePhase) continue;
    if (entry->listener.expired()) {
      lapsed = true;
      continue;
    }
    // An error in one handler ends that handler only, as at the event loop: it is traced
    // and the other listeners still hear the event.
    Runtime::runGuarded([&] { entry->listener(e); });
    if (e.m_stoppedImmediate) break;
  }
  if (lapsed) dropLapsed(e.type());
}

void EventDispatcher::dropLapsed(const std::string& type) {
  auto it = m_listeners.find(type);
  if (it == m_listeners.end()) return;
  auto next = std::make_shared<EntryList>(*it->second);
  auto gone = std::erase_if(*next, [](const auto& e) { return e->listener.expired(); });
  if (!gone) return;
  if (next->empty()) m_listeners.erase(it);
  else it->second = std::move(next);
  listenersChanged(type);
}

}  // namespace runtime
