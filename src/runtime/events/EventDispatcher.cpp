#include "runtime/events/EventDispatcher.h"

#include "runtime/trace/Trace.h"

#include <algorithm>

namespace runtime {

namespace {
// Key kinds, kept in the last key byte so that the three ways of naming a handler never
// compare equal to each other.
constexpr std::size_t kKindByte = 23;
constexpr unsigned char kMethodKind = 1, kTagKind = 2, kFreshKind = 3;
const char kFreshOwner = 0;
std::uint64_t g_nextFresh = 1;
std::size_t g_registrations = 0;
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

// One registration. It leaves its dispatcher's list exactly once (removed, run once,
// lapsed, or with the dispatcher), and is then marked removed.
struct ListenerEntry {
  Listener listener;
  std::string type;
  ListenOptions options;
  EventDispatcher* dispatcher;
  bool removed = false;

  void retire() {
    if (removed) return;
    removed = true;
    dispatcher = nullptr;
    --g_registrations;
  }
};

void Connection::disconnect() {
  auto entry = m_entry.lock();
  if (entry && !entry->removed && entry->dispatcher) entry->dispatcher->detach(entry);
}

bool Connection::connected() const {
  auto entry = m_entry.lock();
  return entry && !entry->removed && !entry->listener.expired();
}

void Connections::add(Connection c) {
  // A holder that listens again and again (a press, a drag) keeps only what is still live.
  std::erase_if(m_list, [](const Connection& old) { return !old.connected(); });
  if (std::find(m_list.begin(), m_list.end(), c) == m_list.end()) m_list.push_back(std::move(c));
}

void Connections::disconnectAll() {
  auto list = std::move(m_list);
  m_list.clear();
  for (auto& c : list) c.disconnect();
}

std::size_t Connections::size() const {
  return static_cast<std::size_t>(std::count_if(m_list.begin(), m_list.end(), [](auto& c) { return c.connected(); }));
}

std::size_t EventDispatcher::registrationCount() { return g_registrations; }

EventDispatcher::~EventDispatcher() {
  // Entries may still sit in a snapshot of a running dispatch: marking them makes it skip
  // them, and their connections see that they are gone.
  for (auto& [type, list] : m_listeners)
    for (auto& e : *list) e->retire();
}

Connection EventDispatcher::addEventListener(const std::string& type, Listener listener, bool useCapture,
                                             int priority) {
  return addEventListener(type, std::move(listener), ListenOptions{useCapture, priority, false});
}

Connection EventDispatcher::addEventListener(const std::string& type, Listener listener, const ListenOptions& options) {
  auto& slot = m_listeners[type];
  if (slot) {
    for (auto& e : *slot)
      if (e->options.useCapture == options.useCapture && e->listener == listener && !e->listener.expired())
        return Connection(e);
  }
  // Copy on write: a running dispatch keeps walking the list it started with.
  auto next = slot ? std::make_shared<EntryList>(*slot) : std::make_shared<EntryList>();
  std::erase_if(*next, [](const auto& e) {
    if (!e->listener.expired()) return false;
    e->retire();
    return true;
  });
  auto entry = std::make_shared<ListenerEntry>(ListenerEntry{std::move(listener), type, options, this});
  ++g_registrations;
  auto at =
      std::find_if(next->begin(), next->end(), [&](const auto& e) { return e->options.priority < options.priority; });
  next->insert(at, entry);
  slot = std::move(next);
  listenersChanged(type);
  return Connection(entry);
}

template <class Pred>
bool EventDispatcher::removeWhere(const std::string& type, Pred gone) {
  auto it = m_listeners.find(type);
  if (it == m_listeners.end()) return false;
  auto next = std::make_shared<EntryList>();
  bool found = false;
  for (auto& e : *it->second) {
    if (gone(*e)) {
      e->retire();
      found = true;
    } else {
      next->push_back(e);
    }
  }
  if (!found) return false;
  if (next->empty()) m_listeners.erase(it);
  else it->second = std::move(next);
  listenersChanged(type);
  return true;
}

void EventDispatcher::removeEventListener(const std::string& type, const Listener& listener, bool useCapture) {
  bool first = true;
  removeWhere(type, [&](const ListenerEntry& e) {
    if (!first || e.options.useCapture != useCapture || !(e.listener == listener)) return false;
    first = false;
    return true;
  });
}

void EventDispatcher::detach(const std::shared_ptr<ListenerEntry>& entry) {
  std::string type = entry->type;  // the entry may go with its list
  removeWhere(type, [&](const ListenerEntry& e) { return &e == entry.get(); });
}

Connection EventDispatcher::on(const std::string& type, Listener::Fn fn, bool useCapture, int priority) {
  return addEventListener(type, Listener(std::move(fn)), useCapture, priority);
}

Connection EventDispatcher::on(const std::string& type, Listener::Fn fn, const ListenOptions& options) {
  return addEventListener(type, Listener(std::move(fn)), options);
}

void EventDispatcher::removeEventListenersOf(const void* owner) {
  std::vector<std::string> types;
  for (auto& [type, list] : m_listeners) types.push_back(type);
  for (auto& type : types) removeWhere(type, [&](const ListenerEntry& e) { return e.listener.owner() == owner; });
}

void EventDispatcher::removeAllEventListeners() {
  auto old = std::move(m_listeners);
  m_listeners.clear();
  for (auto& [type, list] : old) {
    for (auto& e : *list) e->retire();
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
    if (entry->removed || entry->options.useCapture != capturePhase) continue;
    if (entry->listener.expired()) {
      lapsed = true;
      continue;
    }
    // A one-shot listener is off before it runs, so that a dispatch from inside its own
    // handler does not reach it again.
    if (entry->options.once) detach(entry);
    // An error in one handler ends that handler only, as at the event loop: it is traced
    // and the other listeners still hear the event.
    runGuarded([&] { entry->listener(e); });
    if (e.m_stoppedImmediate) break;
  }
  if (lapsed) removeWhere(e.type(), [](const ListenerEntry& x) { return x.listener.expired(); });
}

}  // namespace runtime
