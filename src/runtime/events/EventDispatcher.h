#pragma once
#include <array>
#include <cassert>
#include <concepts>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "runtime/events/Event.h"
#include "runtime/geom/Geom.h"

namespace runtime {

// An owner whose member listeners can hold it weakly.
template <class T>
concept SharedOwnable = requires(T* owner) {
  owner->weak_from_this();
};

// A handler with an identity. Two listeners are equal when they name the same handler:
// the same owner and member function, or the same explicit key. Equality is what lets a
// handler added earlier be removed again, and a registry compare its records.
class Listener {
 public:
  using Fn = std::function<void(Event&)>;

  // A callable with a fresh identity of its own; keep the Listener (or the Connection its
  // registration returns) to remove it later.
  explicit Listener(Fn fn);
  // A callable whose identity is the given key (e.g. the address of the object it serves
  // plus a tag), so that it can be rebuilt and still compare equal.
  Listener(Fn fn, const void* key, int tag = 0);

  // A member function of a shared-owned owner (one that derives from
  // std::enable_shared_from_this and is held by a shared_ptr already: not in its
  // constructor), held weakly: the listener does not keep it alive and lapses (is skipped
  // and dropped) once it is gone. An owner of any other kind does not compile here; one
  // that is not shared-owned yet stops a debug build at once (a release build holds it
  // by plain pointer, as rawMethod does).
  template <class T, class E>
  requires SharedOwnable<T>
  static Listener method(T* owner, void (T::*m)(E&)) {
    std::weak_ptr<const void> life = owner->weak_from_this();
    assert(!life.expired() && "Listener::method: the owner is not shared-owned yet; make the listener later");
    if (!life.expired()) return bound(owner, m, std::move(life));
    return rawMethod(owner, m);
  }
  // The same, always held weakly.
  template <class T, class E>
  static Listener method(const std::shared_ptr<T>& owner, void (T::*m)(E&)) {
    return bound(owner.get(), m, std::weak_ptr<const void>(owner));
  }
  // A member function of an owner that is not shared-owned (a singleton, a member object
  // of another), called through a plain pointer: the owner must take the listener off
  // before it dies, so keep the registration in a Connections member, which does so when
  // it is destroyed.
  template <class T, class E>
  static Listener rawMethod(T* owner, void (T::*m)(E&)) {
    Listener l(
        [owner, m](Event& e) {
          if (auto* ev = e.as<E>()) (owner->*m)(*ev);
        },
        owner, 0);
    l.setMethodKey(&m, sizeof m);
    return l;
  }

  bool operator==(const Listener& o) const { return m_owner == o.m_owner && m_key == o.m_key; }
  // Whether the listener serves an owner that is gone.
  bool expired() const { return m_weak && m_life.expired(); }
  void operator()(Event& e) const {
    if (!expired()) m_fn(e);
  }
  const void* owner() const { return m_owner; }

 private:
  template <class T, class E>
  static Listener bound(T* owner, void (T::*m)(E&), std::weak_ptr<const void> life) {
    Listener l(
        [owner, m, life](Event& e) {
          auto hold = life.lock();  // the owner stays alive through its own handler
          if (!hold) return;
          if (auto* ev = e.as<E>()) (owner->*m)(*ev);
        },
        owner, 0);
    l.setMethodKey(&m, sizeof m);
    l.m_life = std::move(life);
    l.m_weak = true;
    return l;
  }
  void setMethodKey(const void* bytes, std::size_t n);
  Fn m_fn;
  const void* m_owner = nullptr;
  std::array<unsigned char, 24> m_key{};
  std::weak_ptr<const void> m_life;
  bool m_weak = false;
};

// How a listener is registered.
struct ListenOptions {
  bool useCapture = false;
  // Higher runs first; equal priorities run in order of adding.
  int priority = 0;
  // Taken off just before its first call.
  bool once = false;
};

class EventDispatcher;
struct ListenerEntry;

// A handle on one registration. Copies name the same registration and compare equal; so
// do the handles of a listener added twice, since the second add keeps the first
// registration. disconnect() takes the registration off; it does nothing once the
// registration is gone for any reason (removed, run once, lapsed, its dispatcher destroyed).
class Connection {
 public:
  Connection() = default;
  void disconnect();
  bool connected() const;
  bool operator==(const Connection& o) const {
    return !m_entry.owner_before(o.m_entry) && !o.m_entry.owner_before(m_entry);
  }

 private:
  friend class EventDispatcher;
  explicit Connection(std::weak_ptr<ListenerEntry> entry) : m_entry(std::move(entry)) {}
  std::weak_ptr<ListenerEntry> m_entry;
};

// The registrations one owner holds, taken off together by disconnectAll() and when the
// holder is destroyed: an owner that is not shared-owned keeps one as a member so that
// none of its listeners outlives it.
class Connections {
 public:
  Connections() = default;
  Connections(const Connections&) = delete;
  Connections& operator=(const Connections&) = delete;
  ~Connections() { disconnectAll(); }

  void add(Connection c);
  Connections& operator+=(Connection c) {
    add(std::move(c));
    return *this;
  }
  // Oldest first.
  void disconnectAll();
  // The registrations still connected.
  std::size_t size() const;

 private:
  std::vector<Connection> m_list;
};

// Drops a registration's handle on purpose, for a listener that goes with the dispatcher
// it is on and leaves nothing to take off: a node's listener on itself or on a child it
// owns, or one that reaches nothing that can go. Every other registration keeps its
// Connection (in a Connections member, or a step's EventMap).
inline void lifelong(const Connection& registration) { (void)registration; }

// Listeners by type, ordered by priority (higher first, then by order of adding). The
// same listener (equal, same type and capture flag) is added once; adding it again only
// keeps the first registration and returns its connection.
//
// During a dispatch: a listener removed before its turn is not called; a listener added
// to a node is first called by the next dispatch that reaches that node.
class EventDispatcher {
 public:
  EventDispatcher() = default;
  EventDispatcher(const EventDispatcher&) = delete;
  EventDispatcher& operator=(const EventDispatcher&) = delete;
  virtual ~EventDispatcher();

  [[nodiscard]] Connection addEventListener(const std::string& type, Listener listener, bool useCapture = false,
                                            int priority = 0);
  [[nodiscard]] Connection addEventListener(const std::string& type, Listener listener, const ListenOptions& options);
  void removeEventListener(const std::string& type, const Listener& listener, bool useCapture = false);
  // Convenience for lambdas.
  [[nodiscard]] Connection on(const std::string& type, Listener::Fn fn, bool useCapture = false, int priority = 0);
  [[nodiscard]] Connection on(const std::string& type, Listener::Fn fn, const ListenOptions& options);
  // Takes off every listener here whose owner (Listener::owner) is `owner`, of every type.
  void removeEventListenersOf(const void* owner);
  void removeAllEventListeners();

  bool hasEventListener(const std::string& type) const;
  // Whether a dispatch of this type here would reach any listener, on this node or on
  // its propagation path.
  bool willTrigger(const std::string& type) const;

  // Runs capture (root to parent), target, and bubble (parent to root, only when the
  // event bubbles). Returns false when a listener prevented the default.
  bool dispatchEvent(Event& event);
  // Runs only this node's own listeners (phase AtTarget), as for broadcast notices such
  // as ENTER_FRAME that never travel the tree.
  bool dispatchToTargetOnly(Event& event);

  // Registrations held by all dispatchers of the process, lapsed ones not yet dropped
  // included: what a test compares before and after an object's life.
  static std::size_t registrationCount();

  // A point of the stage in this dispatcher's own space, as pointer events report it
  // (localX, localY): unchanged here; a display object maps it through its transforms.
  virtual Point stageToLocal(Point stagePoint) const { return stagePoint; }

 protected:
  // Called after the listeners of `type` were added or removed here (or lapsed).
  virtual void listenersChanged(const std::string& type) { (void)type; }
  // The nodes an event passes on its way, nearest first (parent, grandparent, ...).
  // Plain dispatchers have none; display objects give their ancestors.
  virtual void propagationPath(std::vector<std::shared_ptr<EventDispatcher>>& out) const { (void)out; }
  // A strong reference that keeps this dispatcher alive during its own dispatch, or
  // null when it is not shared-owned.
  virtual std::shared_ptr<EventDispatcher> keepAlive() { return nullptr; }

 private:
  friend class Connection;
  using EntryList = std::vector<std::shared_ptr<ListenerEntry>>;
  void runListeners(Event& e, bool capturePhase);
  void detach(const std::shared_ptr<ListenerEntry>& entry);
  template <class Pred>
  bool removeWhere(const std::string& type, Pred gone);
  static void begin(Event& e, EventDispatcher* target);
  std::map<std::string, std::shared_ptr<EntryList>> m_listeners;
};

}  // namespace runtime
