/*
 * Drives timers on a virtual clock, so no test has to wait and the results do not depend on the
 * speed of the machine. advanceTo plays one frame: it moves the clock, then has Timer fire what
 * has fallen due by then, in order of due time. Listeners attached by logged write to a shared
 * log, whose order many of the tests compare. The rest count ticks, also for setTimeout and
 * setInterval, or look at the trace of a handler that throws.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "runtime/time/Clock.h"
#include "runtime/time/Timer.h"
#include "runtime/trace/Trace.h"

using namespace runtime;

namespace {

// Timers on the virtual clock, driven as the frame loop drives them, with a log of
// "name:event@time" entries.
struct VirtualTimers : ::testing::Test {
  // The listeners set up below write "name:count" for a tick and "name:done" for completion.
  std::vector<std::string> log;

  void SetUp() override {
    Clock::instance().setVirtual(true);
    // The clock is one shared instance, so without the reset a test would start at the time the
    // last one ended.
    Clock::instance().reset();
  }
  void advanceTo(double ms) {
    // The clock has to move first: a timer started by a handler counts its delay from the clock's
    // time.
    Clock::instance().setNow(ms);
    Timer::fireDue(ms);
  }
  std::string stamp(const std::string& what) {
    return what + "@" + std::to_string(static_cast<int>(Clock::instance().now()));
  }
  std::shared_ptr<Timer> logged(const std::string& name, double delay, int repeat) {
    auto t = std::make_shared<Timer>(delay, repeat);
    // A listener holding the shared_ptr would make the timer keep itself alive; the raw pointer is
    // enough because the listener runs on behalf of that timer.
    Timer* raw = t.get();
    runtime::lifelong(t->on(TimerEvent::TIMER, [this, name, raw](Event&) {
      log.push_back(name + ":" + std::to_string(raw->currentCount()));
    }));
    runtime::lifelong(t->on(TimerEvent::TIMER_COMPLETE, [this, name](Event&) { log.push_back(name + ":done"); }));
    return t;
  }
};

using Log = std::vector<std::string>;

TEST_F(VirtualTimers, TicksAfterEachDelayAndCompletesAfterRepeatCount) {
  auto t = logged("t", 100, 3);
  t->start();
  advanceTo(99);
  EXPECT_TRUE(log.empty());
  advanceTo(100);
  EXPECT_EQ(log, Log{"t:1"});
  // Fires the tick due at 200. The next is due at 300, not 350, since a late frame does not shift
  // the rhythm.
  advanceTo(250);
  advanceTo(300);
  EXPECT_EQ(log, (Log{"t:1", "t:2", "t:3", "t:done"}));
  EXPECT_FALSE(t->running());
  EXPECT_EQ(t->currentCount(), 3);
  advanceTo(1000);
  EXPECT_EQ(log.size(), 4u);
}

TEST_F(VirtualTimers, LongFrameCatchesUpInTimeOrderAcrossTimersWithTiesInStartOrder) {
  auto a = logged("a", 100, 0);
  auto b = logged("b", 150, 0);
  a->start();
  b->start();
  // Due: a100 b150 a200 a300 b300 (tie: a started first) ... a350 is not due.
  advanceTo(320);
  EXPECT_EQ(log, (Log{"a:1", "b:1", "a:2", "a:3", "b:2"}));
}

TEST_F(VirtualTimers, TiesFollowStartOrderNotCreationOrder) {
  auto first = logged("first", 50, 1);
  auto second = logged("second", 50, 1);
  second->start();
  first->start();
  // Started last, so it comes last in the tie: timeouts are ordered together with Timer objects.
  unsigned id = setTimeout([this] { log.push_back("timeout"); }, 50);
  advanceTo(50);
  EXPECT_EQ(log, (Log{"second:1", "second:done", "first:1", "first:done", "timeout"}));
  clearTimeout(id);
}

TEST_F(VirtualTimers, StopKeepsTheCountAndResetClearsIt) {
  auto t = logged("t", 100, 0);
  t->start();
  advanceTo(200);
  t->stop();
  advanceTo(500);
  EXPECT_EQ(t->currentCount(), 2);
  t->start();  // the next delay counts from now
  advanceTo(599);
  EXPECT_EQ(t->currentCount(), 2);
  advanceTo(600);
  EXPECT_EQ(t->currentCount(), 3);
  t->reset();
  EXPECT_FALSE(t->running());
  EXPECT_EQ(t->currentCount(), 0);
  advanceTo(2000);
  EXPECT_EQ(t->currentCount(), 0);
}

TEST_F(VirtualTimers, TimerStartedInsideATickWaitsAFullDelayFromTheFrameTime) {
  auto inner = logged("inner", 10, 1);
  auto outer = logged("outer", 100, 1);
  runtime::lifelong(outer->on(TimerEvent::TIMER, [&](Event&) { inner->start(); }));
  outer->start();
  advanceTo(150);  // outer fell due at 100, but the frame's time is 150
  // inner is due at 150 + 10 = 160. Counted from 100 it would have been due at 110 and fired in
  // this same frame.
  EXPECT_EQ(log, (Log{"outer:1", "outer:done"}));
  advanceTo(159);
  EXPECT_EQ(log.size(), 2u);
  advanceTo(160);
  EXPECT_EQ(log.back(), "inner:done");
}

TEST_F(VirtualTimers, TimerStoppedByAnEarlierTickOfTheSameFrameDoesNotFire) {
  auto victim = logged("victim", 100, 0);
  auto killer = logged("killer", 100, 0);
  runtime::lifelong(killer->on(TimerEvent::TIMER, [&](Event&) { victim->stop(); }));
  // Both are due at 100 and ties go to the timer started first, so killer must start first to stop
  // victim in time.
  killer->start();
  victim->start();
  advanceTo(100);
  EXPECT_EQ(log, Log{"killer:1"});
}

TEST_F(VirtualTimers, LastTickMayRestartItsTimerWithoutCompleting) {
  auto t = logged("t", 100, 1);
  bool again = true;
  runtime::lifelong(t->on(TimerEvent::TIMER, [&](Event&) {
    // Only the first tick restarts the timer; the second returns here and lets the run complete.
    if (!again) return;
    again = false;
    t->reset();
    t->start();
  }));
  t->start();
  advanceTo(100);
  EXPECT_EQ(log, Log{"t:1"});
  EXPECT_TRUE(t->running());
  advanceTo(200);
  // The restart at 100 cleared the count, so the tick at 200 is number 1 again.
  EXPECT_EQ(log, (Log{"t:1", "t:1", "t:done"}));
}

TEST_F(VirtualTimers, StartingAFinishedTimerRunsItAfresh) {
  auto t = logged("t", 100, 2);
  t->start();
  advanceTo(200);
  // The finished timer stands at 2 of 2; starting it clears the count, and ticks follow at 300 and
  // 400.
  t->start();
  advanceTo(400);
  EXPECT_EQ(log, (Log{"t:1", "t:2", "t:done", "t:1", "t:2", "t:done"}));
}

TEST_F(VirtualTimers, SleepingPastManyTicksDropsTheBacklogAfterTheCatchUpLimit) {
  auto t = logged("t", 1, 0);
  t->start();
  advanceTo(10000);
  EXPECT_EQ(t->currentCount(), Timer::kMaxCatchUp);
  // Ticks beyond the limit were dropped, not postponed, so one more millisecond brings exactly one
  // more tick.
  advanceTo(10001);
  EXPECT_EQ(t->currentCount(), Timer::kMaxCatchUp + 1);
}

TEST_F(VirtualTimers, ZeroDelayCountsAsOneMillisecond) {
  auto t = logged("t", 0, 0);
  t->start();
  // A delay of really zero would be due again at the same instant without end.
  advanceTo(0);
  EXPECT_EQ(t->currentCount(), 0);
  advanceTo(3);
  EXPECT_EQ(t->currentCount(), 3);
}

TEST_F(VirtualTimers, SetDelayOnARunningTimerRestartsTheWait) {
  auto t = logged("t", 100, 0);
  t->start();
  advanceTo(80);
  t->setDelay(50);
  advanceTo(129);
  EXPECT_EQ(t->currentCount(), 0);
  // The 80 ms already waited are lost: 80 + 50 = 130.
  advanceTo(130);
  EXPECT_EQ(t->currentCount(), 1);
}

TEST_F(VirtualTimers, IntervalRepeatsUntilClearedAndTimeoutFiresOnce) {
  int ticks = 0, once = 0;
  unsigned interval = setInterval([&] { ++ticks; }, 100);
  unsigned timeout = setTimeout([&] { ++once; }, 100);
  EXPECT_NE(interval, timeout);
  advanceTo(350);
  EXPECT_EQ(ticks, 3);
  EXPECT_EQ(once, 1);
  clearInterval(interval);
  clearTimeout(timeout);  // already finished: nothing happens
  advanceTo(1000);
  EXPECT_EQ(ticks, 3);
  EXPECT_EQ(once, 1);
}

TEST_F(VirtualTimers, IntervalMayClearItselfAndClearedTimeoutNeverFires) {
  int ticks = 0;
  bool fired = false;
  // Declared before the call because the handler reads it by reference, once the id has been
  // assigned.
  unsigned self = 0;
  self = setInterval(
      [&] {
        if (++ticks == 2) clearInterval(self);
      },
      10);
  unsigned never = setTimeout([&] { fired = true; }, 500);
  clearTimeout(never);
  advanceTo(1000);
  // Up to 1000 there would be 100 ticks; clearing at the second, due at 20, also cancels those
  // still to catch up in this frame.
  EXPECT_EQ(ticks, 2);
  EXPECT_FALSE(fired);
  EXPECT_NE(setTimeout([] {}, 1), never) << "ids are not reused";
}

TEST_F(VirtualTimers, HandlerDroppingItsOwnTimerIsSafe) {
  auto t = logged("t", 100, 1);
  // This is the shared_ptr's reset, not the timer's: it drops the test's own reference in the
  // middle of a tick, and the completion event must still arrive.
  runtime::lifelong(t->on(TimerEvent::TIMER, [&](Event&) { t.reset(); }));
  t->start();
  advanceTo(100);
  EXPECT_EQ(t, nullptr);
  EXPECT_EQ(log, (Log{"t:1", "t:done"}));
}

TEST_F(VirtualTimers, FailingHandlerIsTracedAndOtherTimersStillFire) {
  std::vector<std::string> traced;
  setTraceSink([&](const std::string& line) { traced.push_back(line); });
  auto bad = logged("bad", 100, 1);
  runtime::lifelong(bad->on(TimerEvent::TIMER, [](Event&) { throw std::runtime_error("timer broke"); }));
  auto good = logged("good", 100, 1);
  bad->start();
  good->start();
  advanceTo(100);
  // The sink writes to a local vector, so it is removed before that vector goes away.
  setTraceSink(nullptr);
  EXPECT_EQ(traced, std::vector<std::string>{"Error: timer broke"});
  EXPECT_EQ(log.back(), "good:done");
  // The tick counts although its handler threw, so a timer with one repeat is finished.
  EXPECT_FALSE(bad->running());
}

}  // namespace
