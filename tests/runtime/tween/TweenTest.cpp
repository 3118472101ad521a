/*
 * Runs the tween engine on a virtual clock and checks what it writes into display nodes and plain
 * values. A test starts tweens, then steps time by hand through at(), so the expected values can
 * be worked out exactly and nothing sleeps. The tweens and the clock belong to the whole process,
 * so the fixture resets both before a test. It also kills leftover tweens afterwards, because
 * callbacks here capture locals by reference and must not run once the test has returned.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/display/Shape.h"
#include "runtime/time/Clock.h"
#include "runtime/trace/Trace.h"
#include "runtime/tween/Tween.h"

using namespace runtime;

namespace {

struct Tweening : ::testing::Test {
  std::shared_ptr<Sprite> node = std::make_shared<Sprite>();

  void SetUp() override {
    Tweens::killAll();
    Clock::instance().setVirtual(true);
    Clock::instance().reset();
  }
  void TearDown() override { Tweens::killAll(); }
  // Times here are absolute milliseconds, while durations and delays given to tweens are seconds.
  // The clock moves first, so callbacks run by the update read the new time.
  static void at(double ms) {
    Clock::instance().setNow(ms);
    Tweens::update(ms);
  }
  static TweenOptions linear() {
    TweenOptions o;
    o.ease = easing::linear;
    return o;
  }
};

TEST_F(Tweening, MovesByTheDefaultQuadOutAndCompletesOnceThroughTheSetters) {
  int completed = 0, updates = 0;
  TweenOptions o;
  o.onComplete = [&] { ++completed; };
  o.onUpdate = [&] { ++updates; };
  node->setX(10);
  auto h = Tweens::to(node, 2, {{TweenProp::X, 110}}, o);
  EXPECT_TRUE(h.active());
  at(1000);
  // Half of the 2 s have passed: quad out gives 1 - (1 - 0.5)^2 = 0.75, so x is 85.
  EXPECT_DOUBLE_EQ(node->x(), 10 + 100 * 0.75);
  EXPECT_TRUE(node->placedByCode());
  at(2500);
  EXPECT_DOUBLE_EQ(node->x(), 110);
  at(3000);
  EXPECT_EQ(completed, 1);
  // The frames at 1000 and 2500 each count, the finishing one included; the frame at 3000 finds no
  // tween left.
  EXPECT_EQ(updates, 2);
  EXPECT_FALSE(h.active());
  EXPECT_EQ(Tweens::activeCount(), 0u);
}

TEST_F(Tweening, DelayedTweenStartsFromWhereThePropertyStandsWhenItBegins) {
  TweenOptions o = linear();
  o.delay = 0.5;
  Tweens::to(node, 1, {{TweenProp::Alpha, 0}}, o);
  at(400);
  EXPECT_DOUBLE_EQ(node->alpha(), 1);
  // Changed during the delay: the start is read at 500, so halfway to 0 is 0.4, not the 0.5 that
  // the alpha at creation would give.
  node->setAlpha(0.8);
  at(500);
  at(1000);
  EXPECT_DOUBLE_EQ(node->alpha(), 0.4);
}

TEST_F(Tweening, NewTweenTakesOverOnePropertyAndTheOldKeepsTheOther) {
  int oldDone = 0;
  TweenOptions first = linear();
  first.onComplete = [&] { ++oldDone; };
  Tweens::to(node, 1, {{TweenProp::X, 100}, {TweenProp::Y, 100}}, first);
  at(500);
  ASSERT_DOUBLE_EQ(node->x(), 50);
  Tweens::to(node, 1, {{TweenProp::X, 0}}, linear());
  at(1000);
  EXPECT_DOUBLE_EQ(node->y(), 100);
  EXPECT_DOUBLE_EQ(node->x(), 25) << "from the value reached (50), halfway to 0";
  EXPECT_EQ(oldDone, 1);
  at(1500);
  EXPECT_DOUBLE_EQ(node->x(), 0);
  EXPECT_EQ(Tweens::activeCount(), 0u);
}

TEST_F(Tweening, TweenThatLostAllItsPropertiesEndsWithoutCompleting) {
  bool grewDone = false, shrankDone = false;
  TweenOptions grow = linear();
  grow.onComplete = [&] { grewDone = true; };
  auto h = Tweens::to(node, 1, {{TweenProp::ScaleX, 2}, {TweenProp::ScaleY, 2}}, grow);
  at(500);
  TweenOptions shrink = linear();
  shrink.onComplete = [&] { shrankDone = true; };
  Tweens::to(node, 1, {{TweenProp::ScaleX, 1}, {TweenProp::ScaleY, 1}}, shrink);
  // The older tween ends at once when its last property is taken, before another update.
  EXPECT_FALSE(h.active());
  EXPECT_EQ(Tweens::activeCount(), 1u);
  at(1000);
  // Scale had reached 1.5 at 500, and half of the way back to 1 is 1.25.
  EXPECT_DOUBLE_EQ(node->scaleX(), 1.25);
  at(2000);
  EXPECT_FALSE(grewDone);
  EXPECT_TRUE(shrankDone);
  EXPECT_DOUBLE_EQ(node->scaleY(), 1);
}

TEST_F(Tweening, TweenOfADeadTargetEndsQuietly) {
  bool completed = false;
  TweenOptions o;
  o.onComplete = [&] { completed = true; };
  auto h = Tweens::to(node, 1, {{TweenProp::X, 100}}, o);
  at(200);
  // The fixture holds the test's only owning pointer, so this also shows that a running tween does
  // not keep its target alive.
  node.reset();
  EXPECT_FALSE(h.active());
  at(400);
  at(2000);
  EXPECT_FALSE(completed);
  EXPECT_EQ(Tweens::activeCount(), 0u);
}

TEST_F(Tweening, WidthGoesThroughTheScale) {
  auto box = std::make_shared<Shape>();
  box->graphics().beginFill(0xFF0000);
  box->graphics().drawRect(0, 0, 50, 20);
  box->graphics().endFill();
  Tweens::to(box, 1, {{TweenProp::Width, 100}, {TweenProp::Height, 10}}, linear());
  at(1000);
  EXPECT_NEAR(box->scaleX(), 2, 1e-9);
  EXPECT_NEAR(box->scaleY(), 0.5, 1e-9);
}

TEST_F(Tweening, ValueTweenFollowsItsOwnerAndKeyAndCanBeKilled) {
  auto owner = std::make_shared<double>(0);
  double* v = owner.get();
  auto make = [&](double to) {
    return Tweens::value(
        owner, v, "blur", [v] { return *v; }, [v](double x) { *v = x; }, to, 1, linear());
  };
  auto h = make(10);
  at(500);
  EXPECT_DOUBLE_EQ(*v, 5);
  h.kill();
  h.kill();
  at(800);
  EXPECT_DOUBLE_EQ(*v, 5);
  make(0);
  // The raw pointer given as the key finds the tween. Left running from 800, it would have brought
  // 5 down to 1.5 by 1500.
  Tweens::killTweensOf(v);
  at(1500);
  EXPECT_DOUBLE_EQ(*v, 5);
  EXPECT_EQ(Tweens::activeCount(), 0u);
}

// A node class whose DisplayObject part does not sit at the start of the object.
struct Tagged {
  virtual ~Tagged() = default;
  int tag = 7;
};
// A pointer to this class and one to its Sprite part hold different addresses, so a lookup
// comparing them unconverted would miss the node.
struct TaggedSprite : Tagged, Sprite {};

TEST_F(Tweening, KillTweensOfFindsANodeThroughAnyOfItsClasses) {
  auto tagged = std::make_shared<TaggedSprite>();
  Tweens::to(tagged, 1, {{TweenProp::X, 100}});
  Tweens::to(node, 1, {{TweenProp::X, 100}});
  Tweens::killTweensOf(tagged.get());
  at(1000);
  EXPECT_DOUBLE_EQ(tagged->x(), 0);
  EXPECT_DOUBLE_EQ(node->x(), 100);
}

TEST_F(Tweening, OnCompleteMayChainTheNextTweenOfTheSameProperty) {
  // A pulse: each leg ends by starting the next, as a glow's blur swings.
  auto owner = std::make_shared<double>(0);
  double* v = owner.get();
  std::vector<double> ends;
  // Captured by reference so that it can call itself; the target is copied, because the parameter
  // is gone by the time onComplete runs.
  std::function<void(double)> leg = [&](double to) {
    TweenOptions o = linear();
    o.onComplete = [&, to] {
      ends.push_back(*v);
      if (ends.size() < 4) leg(10 - to);
    };
    Tweens::value(
        owner, v, "blur", [v] { return *v; }, [v](double x) { *v = x; }, to, 1, o);
  };
  leg(10);
  for (int ms = 0; ms <= 5000; ms += 250) at(ms);
  EXPECT_EQ(ends, (std::vector<double>{10, 0, 10, 0}));
  EXPECT_EQ(Tweens::activeCount(), 0u);
}

// What tweens will make of a node's placement at a coming frame is what they then make
// of it, asked ahead without moving anything: eased, taken over by a newer tween, delayed
// (from where it stands when it begins), with tweens of other properties left out.
TEST_F(Tweening, PlacementsAheadAreWhereTheTweensThenPlaceTheNode) {
  struct Case {
    const char* what;
    std::function<void(const NodePtr&)> start;
    bool placed;  // a tween moves the node's place, scale or turn at 300 ms
  };
  TweenOptions elastic;
  elastic.ease = easing::elasticOut;
  TweenOptions later = linear();
  later.delay = 0.25;
  const std::vector<Case> cases = {
      {"elastic scale and a move",
       [&](const NodePtr& n) {
         Tweens::to(n, 0.5, {{TweenProp::ScaleX, 2}, {TweenProp::ScaleY, 2}, {TweenProp::X, 40}}, elastic);
       },
       true},
      {"a turn taken over by a newer tween",
       [&](const NodePtr& n) {
         Tweens::to(n, 1, {{TweenProp::Rotation, 90}, {TweenProp::Y, 30}}, linear());
         // The first turn stands at 9 degrees here, a tenth of 90, and the newer one eases from
         // there.
         at(100);
         Tweens::to(n, 1, {{TweenProp::Rotation, -45}});
       },
       true},
      {"a delayed tween",
       [&](const NodePtr& n) {
         Tweens::to(n, 0.5, {{TweenProp::ScaleY, 0.5}}, later);
       },
       true},
      {"a fade only",
       [&](const NodePtr& n) {
         Tweens::to(n, 0.5, {{TweenProp::Alpha, 0}});
       },
       false},
  };
  for (const Case& c : cases) {
    Tweens::killAll();
    Clock::instance().reset();
    auto n = std::make_shared<Sprite>();
    n->setX(5);
    c.start(n);
    // The delayed case begins at 250, between this frame and the one asked about, so the look
    // ahead must also cover a tween that has not started.
    at(200);
    const Matrix before = n->transform();
    const auto ahead = Tweens::placementsAt(300);
    EXPECT_EQ(n->transform(), before) << c.what << ": nothing moved";
    ASSERT_EQ(ahead.size(), c.placed ? 1u : 0u) << c.what;
    at(300);
    if (c.placed) {
      EXPECT_EQ(ahead[0].node, n) << c.what;
      EXPECT_EQ(ahead[0].transform, n->transform()) << c.what;
    }
  }
}

TEST_F(Tweening, FailingCallbackIsTracedAndOtherTweensGoOn) {
  std::vector<std::string> traced;
  setTraceSink([&](const std::string& line) { traced.push_back(line); });
  TweenOptions bad;
  bad.onUpdate = [] { throw std::runtime_error("tween broke"); };
  auto other = std::make_shared<Sprite>();
  Tweens::to(node, 1, {{TweenProp::X, 100}}, bad);
  Tweens::to(other, 1, {{TweenProp::X, 100}});
  at(1000);
  // The sink refers to a local vector, so it is taken out before the test can return.
  setTraceSink(nullptr);
  EXPECT_EQ(traced.front(), "Error: tween broke");
  EXPECT_DOUBLE_EQ(other->x(), 100);
  EXPECT_EQ(Tweens::activeCount(), 0u);
}

}  // namespace
