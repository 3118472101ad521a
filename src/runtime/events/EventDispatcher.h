#pragma once
#include <array>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "runtime/events/Event.h"

namespace runtime {

// A handler with an identity. Two listeners are equal when they name the same handler:
// the same owner and member function, or the same explicit key. Equality is what lets a
// handler added earlier be removed again, and a registry compare its records.
class Listener {
 public:
  using Fn = std::function<void(Event&)>;

  // A callable with a fresh identity of its own; keep the Listener to remove it later.
  explicit Listener(Fn fn);
  // A callable whose identity is the given key (e.g. the address of the object it serves
  // plus a tag), so that it can be rebuilt and still compare equal.
  Listener(Fn fn, const void* key, int tag = 0);

  // A member function of an owner that removes its listeners itself (in dispose).
  template <class T, class E>
  static Listener method(T* owner, void (T::*m)(E&)) {
    Listener l(
        [owner, m](Event& e) {
          if (auto* ev = e.as<E>()) (owner->*m)(*ev);
        },
        owner, 0);
    l.setMethodKey(&m, sizeof m);
    return l;
  }
  // The same, held weakly: the listener does not keep the owner alive and lapses (is
  // skipped and dropped) once the owner is gone.
  template <class T, class E>
  static Listener weakMethod(const std::shared_ptr<T>& owner, void (T::*m)(E&)) {
    std::weak_ptr<T> weak = owner;
    Listener l(
        [weak, m](Event& e) {
          if (auto o = weak.lock())
            if (auto* ev = e.as<E>()) ((*o).*m)(*ev);
        },
        owner.get(), 0);
    l.setMethodKey(&m, sizeof m);
    l.m_life = owner;
    l.m_weak = true;
    return l;
  }

  bool operator==(const Listener& o) const { return m_owner == o.m_owner && m_key == o.m_key; }
  bool expired() const { return m_weak && m_life.expired(); }
  void operator()(Event& e) const {
    if (!expired()) m_fn(e);
  }
  const void* owner() const { return m_owner; }

 private:
  void setMethodKey(const void* bytes, std::size_t n);
  Fn m_fn;
  const void* m_owner = nullptr;
  std::array<unsigned char, 24> m_key{};
  std::weak_ptr<void> m_life;
  bool m_weak = false;
};

// Listeners by type, ordered by priority (higher first, then by order of adding). The
// same listener (equal, same type and capture flag) is added once; adding it again only
// keeps the first registration.
//
// During a dispatch: a listener removed before its turn is not called; a listener added
// to a node is first called by the next dispatch that reaches that node.
class EventDispatcher {
 public:
  EventDispatcher() = default;
  EventDispatcher(const EventDispatcher&) = delete;
  EventDispatcher& operator=(const EventDispatcher&) = delete;
  virtual ~EventDispatcher();

  void addEventListener(const std::string& type, Listener listener, bool useCapture = false, int priority = 0);
  void removeEventListener(const std::string& type, const Listener& listener, bool useCapture = false);
  // Convenience for lambdas: returns the listener to remove it with.
  Listener on(const std::string& type, Listener::Fn fn, bool useCapture = false, int priority = 0);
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
  struct Entry;
  using EntryList = std::vector<std::shared_ptr<Entry>>;
  void runListeners(Event& e, bool capturePhase);
  void dropLapsed(const std::string& type);
  static void begin(Event& e, EventDispatcher* target);
  std::map<std::string, std::shared_ptr<std::vector<std::shared_ptr<Entry>>>> m_listeners;
};

}  // namespace runtime
