/*
 * Checks how listeners are registered, ordered, compared and dropped by dispatching events and
 * then comparing what was heard. The tests on a display tree share a three-node fixture whose
 * listeners write to one log; the others use a bare dispatcher with counters or local vectors.
 * Adding a listener returns a Connection, which a test either keeps, to query or end the
 * registration, or hands to runtime::lifelong. Handlers capture locals by reference, so those
 * locals must still exist at each dispatch that can reach them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/events/EventDispatcher.h"

using namespace runtime;

namespace {

// A chain root > mid > leaf with a log of who heard what, in which phase.
struct Chain : ::testing::Test {
  // The fixture holds its own reference to each node besides the parent's, so a test that wants a
  // node to die must reset the member here and also take the node out of the tree.
  std::shared_ptr<Sprite> root = std::make_shared<Sprite>();
  std::shared_ptr<Sprite> mid = std::make_shared<Sprite>();
  std::shared_ptr<Sprite> leaf = std::make_shared<Sprite>();
  std::vector<std::string> log;

  // GoogleTest builds a new fixture for each test, so the log starts empty and no listener carries
  // over.
  void SetUp() override {
    root->setName("root");
    mid->setName("mid");
    leaf->setName("leaf");
    root->addChild(mid);
    mid->addChild(leaf);
  }
  // Builds a listener that logs entries such as "cap@root:1": tag, node being visited, phase
  // number. The tag is copied into the closure because callers pass temporaries.
  Listener logger(const std::string& tag) {
    return Listener([this, tag](Event& e) {
      // The current target is the node whose listeners are running, not the one dispatched on. It
      // has to be a DisplayObject, so this logger does not suit a bare dispatcher.
      auto* at = dynamic_cast<DisplayObject*>(e.currentTarget());
      log.push_back(tag + "@" + at->name() + ":" + std::to_string(static_cast<int>(e.eventPhase())));
    });
  }
};

TEST_F(Chain, CaptureTargetBubbleInOrderWithPriorities) {
  runtime::lifelong(root->addEventListener("ping", logger("cap"), true));
  runtime::lifelong(mid->addEventListener("ping", logger("cap"), true));
  runtime::lifelong(leaf->addEventListener("ping", logger("low"), false, 0));
  // Added after "low" but expected before it: priority 5 beats 0, while "low" and "low2" tie and
  // keep the order they were added in.
  runtime::lifelong(leaf->addEventListener("ping", logger("high"), false, 5));
  runtime::lifelong(leaf->addEventListener("ping", logger("low2"), false, 0));
  runtime::lifelong(leaf->addEventListener("ping", logger("capOnTarget"), true));  // capture listeners skip the target
  runtime::lifelong(mid->addEventListener("ping", logger("bub")));
  runtime::lifelong(root->addEventListener("ping", logger("bub")));
  Event e("ping", true);
  EXPECT_TRUE(leaf->dispatchEvent(e));
  // Phase 1 goes down from root to mid, phase 2 is the leaf itself, phase 3 goes back up from mid
  // to root.
  EXPECT_EQ(log, (std::vector<std::string>{"cap@root:1", "cap@mid:1", "high@leaf:2", "low@leaf:2", "low2@leaf:2",
                                           "bub@mid:3", "bub@root:3"}));
  EXPECT_EQ(e.target(), leaf.get());
}

TEST_F(Chain, NonBubblingEventStillCapturesButDoesNotBubble) {
  runtime::lifelong(root->addEventListener("ping", logger("cap"), true));
  runtime::lifelong(root->addEventListener("ping", logger("bub")));
  runtime::lifelong(leaf->addEventListener("ping", logger("t")));
  Event e("ping", false);
  leaf->dispatchEvent(e);
  // Both root listeners sit on the same node, so the missing "bub" comes from the event not
  // bubbling.
  EXPECT_EQ(log, (std::vector<std::string>{"cap@root:1", "t@leaf:2"}));
}

TEST_F(Chain, StopPropagationFinishesTheNodeStopImmediateDoesNot) {
  runtime::lifelong(mid->addEventListener("ping", Listener([&](Event& e) {
                                            log.push_back("a");
                                            e.stopPropagation();
                                          })));
  // Comes after the handler that stops propagation, yet is still heard, because stopPropagation
  // lets the current node finish.
  runtime::lifelong(mid->addEventListener("ping", logger("b")));
  runtime::lifelong(root->addEventListener("ping", logger("never")));
  Event e("ping", true);
  leaf->dispatchEvent(e);
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b@mid:3"}));

  log.clear();
  // Priority 1 puts this ahead of the leaf's other "pong" listener, which the immediate stop must
  // then silence on the same node.
  runtime::lifelong(leaf->addEventListener("pong", Listener([&](Event& ev) {
                                             log.push_back("first");
                                             ev.stopImmediatePropagation();
                                           }),
                                           false, 1));
  runtime::lifelong(leaf->addEventListener("pong", logger("never")));
  // Despite its tag this one is expected to run: root's capture phase is over before the leaf
  // stops anything.
  runtime::lifelong(root->addEventListener("pong", logger("never"), true, 0));
  // Added last but heard first, since priority 1 goes before 0 within root's capture listeners.
  runtime::lifelong(root->addEventListener("pong", Listener([&](Event&) { log.push_back("capture"); }), true, 1));
  Event p("pong", true);
  leaf->dispatchEvent(p);
  EXPECT_EQ(log, (std::vector<std::string>{"capture", "never@root:1", "first"}));
}

TEST_F(Chain, PreventDefaultOnlyWhenCancelable) {
  // The same handler serves both events below, so only the event's third constructor argument
  // decides whether preventDefault takes effect.
  runtime::lifelong(leaf->addEventListener("ping", Listener([](Event& e) { e.preventDefault(); })));
  Event plain("ping", true, false);
  EXPECT_TRUE(leaf->dispatchEvent(plain));
  Event cancelable("ping", true, true);
  // The result is false when a listener prevented the default, true otherwise.
  EXPECT_FALSE(leaf->dispatchEvent(cancelable));
  EXPECT_TRUE(cancelable.isDefaultPrevented());
  // A reused event starts clean.
  leaf->removeAllEventListeners();
  EXPECT_TRUE(leaf->dispatchEvent(cancelable));
}

TEST(EventDispatcher, ListenerRemovedDuringDispatchIsNotCalledAfterwards) {
  EventDispatcher d;
  std::vector<std::string> log;
  Listener second([&](Event&) { log.push_back("second"); });
  // Declared with an empty handler first, so that the real handler can capture the variable by
  // reference and find the finished listener in it when it runs.
  Listener self([&](Event&) {});
  self = Listener(
      [&](Event&) {
        log.push_back("self");
        d.removeEventListener("x", self);
        // The second listener is still waiting for its turn in this very dispatch, and removal
        // must take effect before that turn comes.
        d.removeEventListener("x", second);
      },
      &log, 1);
  runtime::lifelong(d.addEventListener("x", self));
  runtime::lifelong(d.addEventListener("x", second));
  Event e("x");
  d.dispatchEvent(e);
  d.dispatchEvent(e);
  EXPECT_EQ(log, (std::vector<std::string>{"self"}));
  EXPECT_FALSE(d.hasEventListener("x"));
}

TEST(EventDispatcher, ListenerAddedDuringDispatchRunsFromTheNextDispatch) {
  EventDispatcher d;
  int late = 0;
  // Keeps the handler from adding one more listener on every dispatch.
  bool added = false;
  runtime::lifelong(d.on("x", [&](Event&) {
    if (!added) {
      added = true;
      // Priority 10 makes the test stricter: even a listener that would sort to the front has to
      // wait for the next dispatch.
      runtime::lifelong(d.on(
          "x", [&](Event&) { ++late; }, false, 10));
    }
  }));
  Event e("x");
  d.dispatchEvent(e);
  EXPECT_EQ(late, 0);
  d.dispatchEvent(e);
  EXPECT_EQ(late, 1);
}

// Both methods raise one counter, so a total of 2 can stand for one call of each.
struct Owner {
  int heard = 0;
  void onPing(Event&) { ++heard; }
  void onPong(Event&) { ++heard; }
};

TEST(EventDispatcher, MethodListenersHaveIdentityAndDuplicatesAreDropped) {
  EventDispatcher d;
  Owner o;
  runtime::lifelong(d.addEventListener("x", Listener::rawMethod(&o, &Owner::onPing)));
  runtime::lifelong(d.addEventListener("x", Listener::rawMethod(&o, &Owner::onPing), false, 7));  // same: kept once
  runtime::lifelong(d.addEventListener("x", Listener::rawMethod(&o, &Owner::onPong)));            // other method
  runtime::lifelong(d.addEventListener("x", Listener::rawMethod(&o, &Owner::onPing), true));      // capture: separate
  Event e("x");
  d.dispatchEvent(e);
  // One onPing and one onPong: the repeat with priority 7 was dropped, and the capture
  // registration is not heard at the target.
  EXPECT_EQ(o.heard, 2);
  EXPECT_FALSE(Listener::rawMethod(&o, &Owner::onPing) == Listener::rawMethod(&o, &Owner::onPong));
  // Without the capture flag, removal reaches only the ordinary registration of the same method.
  d.removeEventListener("x", Listener::rawMethod(&o, &Owner::onPing));
  d.removeEventListener("x", Listener::rawMethod(&o, &Owner::onPong));
  EXPECT_TRUE(d.hasEventListener("x"));  // the capture registration is still there
  d.removeEventListener("x", Listener::rawMethod(&o, &Owner::onPing), true);
  EXPECT_FALSE(d.hasEventListener("x"));
}

TEST(EventDispatcher, KeyedAndFreshListenersCompare) {
  int a = 0;
  // The lambdas are distinct, so equality rests on the key alone: an address plus a number. The
  // variable lends only its address.
  Listener k1([](Event&) {}, &a, 1), k1again([](Event&) {}, &a, 1), k2([](Event&) {}, &a, 2);
  EXPECT_TRUE(k1 == k1again);
  EXPECT_FALSE(k1 == k2);
  // Without a key, a listener equals its own copies and nothing else, even when the handler bodies
  // read the same.
  Listener f1([](Event&) {}), f2([](Event&) {});
  Listener f1copy = f1;
  EXPECT_TRUE(f1 == f1copy);
  EXPECT_FALSE(f1 == f2);
}

TEST(EventDispatcher, WeakListenerLapsesWhenItsOwnerDies) {
  EventDispatcher d;
  auto owner = std::make_shared<Owner>();
  runtime::lifelong(d.addEventListener("x", Listener::method(owner, &Owner::onPing)));
  Event e("x");
  d.dispatchEvent(e);
  EXPECT_EQ(owner->heard, 1);
  EXPECT_TRUE(d.hasEventListener("x"));
  std::weak_ptr<Owner> watch = owner;
  owner.reset();
  EXPECT_TRUE(watch.expired());  // the listener did not keep it alive
  // Already false before another dispatch has had a chance to drop the lapsed entry.
  EXPECT_FALSE(d.hasEventListener("x"));
  d.dispatchEvent(e);  // skipped and dropped, no crash
  // A new owner at the same key may register again.
  auto next = std::make_shared<Owner>();
  runtime::lifelong(d.addEventListener("x", Listener::method(next, &Owner::onPing)));
  d.dispatchEvent(e);
  EXPECT_EQ(next->heard, 1);
}

TEST(Connection, NamesOneRegistrationAndTakesItOffOnce) {
  // The count spans all dispatchers, so the test compares against a starting value instead of a
  // fixed number.
  const std::size_t before = EventDispatcher::registrationCount();
  // Held by pointer so that it can be destroyed while connections to it still exist.
  auto d = std::make_unique<EventDispatcher>();
  Owner o;
  Connection first = d->addEventListener("x", Listener::rawMethod(&o, &Owner::onPing));
  Connection again = d->addEventListener("x", Listener::rawMethod(&o, &Owner::onPing), false, 7);
  Connection capture = d->addEventListener("x", Listener::rawMethod(&o, &Owner::onPing), true);
  EXPECT_TRUE(first == again);  // the second add kept the first registration
  EXPECT_FALSE(first == capture);
  EXPECT_FALSE(first == Connection());
  // Two, not three: the repeated add made no new registration.
  EXPECT_EQ(EventDispatcher::registrationCount(), before + 2);

  // Ends the registration itself, so the other handle naming it reports disconnected too.
  first.disconnect();
  EXPECT_FALSE(again.connected());
  EXPECT_TRUE(capture.connected());
  Event e("x");
  d->dispatchEvent(e);
  EXPECT_EQ(o.heard, 0);  // the capture registration never hears its own target
  first.disconnect();     // gone already: nothing happens
  runtime::lifelong(d->addEventListener("x", Listener::rawMethod(&o, &Owner::onPing)));
  d->removeEventListener("x", Listener::rawMethod(&o, &Owner::onPing));
  EXPECT_TRUE(capture.connected());

  d.reset();  // the dispatcher goes first
  EXPECT_FALSE(capture.connected());
  capture.disconnect();
  // Destroying the dispatcher also took the remaining capture registration off the count.
  EXPECT_EQ(EventDispatcher::registrationCount(), before);
}

TEST(Connection, OneShotListenerRunsOnceEvenWhenItsHandlerDispatchesAgain) {
  EventDispatcher d;
  int calls = 0;
  // A one-shot registration has to be off before its handler runs; otherwise the inner dispatch
  // would call the handler again without end.
  Connection c = d.on("x",
                      [&](Event&) {
                        ++calls;
                        Event inner("x");
                        d.dispatchEvent(inner);
                      },
                      {.once = true});
  int later = 0;
  runtime::lifelong(d.on("x", [&](Event&) { ++later; }));
  Event e("x");
  d.dispatchEvent(e);
  d.dispatchEvent(e);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(later, 3);  // the inner dispatch and the two outer ones
  EXPECT_FALSE(c.connected());
}

TEST(Connection, AnOwnersListenersComeOffTogether) {
  EventDispatcher d;
  Owner o, other;
  runtime::lifelong(d.addEventListener("x", Listener::rawMethod(&o, &Owner::onPing)));
  runtime::lifelong(d.addEventListener("y", Listener::rawMethod(&o, &Owner::onPong), true));
  runtime::lifelong(d.addEventListener("x", Listener([](Event&) {}, &o, 3)));
  runtime::lifelong(d.addEventListener("x", Listener::rawMethod(&other, &Owner::onPing)));
  // Goes by owner across event types and phases: the "y" registration is a capture one and goes as
  // well.
  d.removeEventListenersOf(&o);
  EXPECT_FALSE(d.hasEventListener("y"));
  Event x("x");
  d.dispatchEvent(x);
  EXPECT_EQ(o.heard, 0);
  EXPECT_EQ(other.heard, 1);

  Owner held;
  int lambda = 0;
  {
    Connections group;
    group += d.addEventListener("x", Listener::rawMethod(&held, &Owner::onPing));
    group += d.on("x", [&](Event&) { ++lambda; });
    group += d.addEventListener("x", Listener::rawMethod(&held, &Owner::onPing));  // the same one
    EXPECT_EQ(group.size(), 2u);
    d.dispatchEvent(x);
  }  // the group goes with its holder
  // Both counters stay at 1, because the group's destructor disconnected its registrations.
  d.dispatchEvent(x);
  EXPECT_EQ(held.heard, 1);
  EXPECT_EQ(lambda, 1);
}

// Inheriting enable_shared_from_this lets a weak reference be found from a plain pointer to the
// object.
struct SharedOwner : std::enable_shared_from_this<SharedOwner> {
  int heard = 0;
  void onPing(Event&) { ++heard; }
};

TEST(Connection, MemberListenerOfASharedOwnedObjectIsWeak) {
  EventDispatcher d;
  auto owner = std::make_shared<SharedOwner>();
  Connection c = d.addEventListener("x", Listener::method(owner.get(), &SharedOwner::onPing));
  Event e("x");
  d.dispatchEvent(e);
  EXPECT_EQ(owner->heard, 1);
  std::weak_ptr<SharedOwner> watch = owner;
  owner.reset();
  EXPECT_TRUE(watch.expired());  // not kept alive by its listener
  // The connection notices the owner's death at once, with no dispatch in between.
  EXPECT_FALSE(c.connected());
  EXPECT_FALSE(d.hasEventListener("x"));
  d.dispatchEvent(e);  // lapsed: skipped and dropped

  SharedOwner onStack;  // not shared-owned: only the raw form holds it, by plain pointer
  // Death is expected only in debug builds; with NDEBUG defined the statement simply runs.
  EXPECT_DEBUG_DEATH((void)Listener::method(&onStack, &SharedOwner::onPing), "not shared-owned");
  Connection raw = d.addEventListener("x", Listener::rawMethod(&onStack, &SharedOwner::onPing));
  d.dispatchEvent(e);
  EXPECT_EQ(onStack.heard, 1);
  // The raw form does not track its owner, and onStack is destroyed before the dispatcher, so the
  // registration is ended by hand.
  raw.disconnect();
}

// Whether Listener::method accepts an owner of this kind.
template <class T>
concept HeldWeakly = requires(T* owner) {
  // Only checked for validity, never run. A refusal must show in the method's signature or
  // constraints, as an error inside its body would not make this false.
  Listener::method(owner, &T::onPing);
};

TEST(Connection, MemberListenerOfAnOwnerThatCannotBeSharedNeedsTheRawForm) {
  // Both checks happen while compiling, so a broken rule stops the build instead of failing at run
  // time.
  static_assert(HeldWeakly<SharedOwner>);
  static_assert(!HeldWeakly<Owner>, "an owner without enable_shared_from_this must not compile");
}

TEST_F(Chain, TargetAndPathStayAliveWhileAListenerDropsThem) {
  std::weak_ptr<Sprite> watch = leaf;
  bool bubbled = false;
  // Drops the tree's links and the fixture's pointers to leaf and mid in the middle of the
  // dispatch; root stays held by the fixture.
  runtime::lifelong(leaf->addEventListener("ping", Listener([&](Event&) {
                                             mid->removeChild(leaf);
                                             root->removeChild(mid);
                                             leaf.reset();
                                             mid.reset();
                                           })));
  runtime::lifelong(root->addEventListener("ping", Listener([&](Event&) { bubbled = true; })));
  Event e("ping", true);
  // The temporary from lock() keeps the leaf alive until the call returns and is gone by the
  // expiry check below.
  watch.lock()->dispatchEvent(e);
  EXPECT_TRUE(bubbled);  // the path was taken at the start
  EXPECT_TRUE(watch.expired());
}

TEST_F(Chain, WillTriggerLooksAlongThePath) {
  EXPECT_FALSE(leaf->willTrigger("ping"));
  runtime::lifelong(root->addEventListener("ping", logger("x")));
  EXPECT_TRUE(leaf->willTrigger("ping"));
  // The leaf has no listener of its own: willTrigger counts ancestors, hasEventListener only the
  // node itself.
  EXPECT_FALSE(leaf->hasEventListener("ping"));
}

}  // namespace
