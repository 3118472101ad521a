/*
 * Drives Runtime one frame at a time and checks the order of work within a frame, how the clock
 * moves, and what happens when a callback throws or removes pumps. Runtime, the tweens and the
 * trace sink are shared by the whole process, so the fixture resets them around each test. Most
 * tests run on the virtual clock, which makes time exact; one switches to the real clock.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "runtime/core/EventLoop.h"
#include "runtime/core/Runtime.h"
#include "runtime/display/Stage.h"
#include "runtime/time/Clock.h"
#include "runtime/time/Timer.h"
#include "runtime/trace/Trace.h"
#include "runtime/tween/Tween.h"

using namespace runtime;

namespace {

struct FrameLoop : ::testing::Test {
  StagePtr stage = std::make_shared<Stage>(Stage::kDesignWidth, Stage::kDesignHeight, 24);
  std::vector<std::string> log;
  // Trace output is kept apart from log, so error reports and callback order are compared
  // separately.
  std::vector<std::string> traced;

  void SetUp() override {
    Tweens::killAll();
    Runtime::instance().init(stage, true);
    setTraceSink([this](const std::string& line) { traced.push_back(line); });
  }
  void TearDown() override {
    // The sink captures this fixture, so it must be gone before the fixture is destroyed.
    setTraceSink(nullptr);
    Tweens::killAll();
    Runtime::instance().init(nullptr, true);
  }
};

TEST_F(FrameLoop, OneFrameRunsPumpsQueueTimersStageThenTweens) {
  auto& rt = Runtime::instance();
  auto node = std::make_shared<Sprite>();
  stage->addChild(node);
  runtime::lifelong(node->on(Event::ENTER_FRAME, [&](Event&) { log.push_back("enterFrame"); }));
  // One virtual frame at 24 frames a second lasts about 41.7 ms, so a 1 ms timer is already due in
  // the first frame.
  auto timer = std::make_shared<Timer>(1, 1);
  runtime::lifelong(timer->on(TimerEvent::TIMER, [&](Event&) { log.push_back("timer"); }));
  timer->start();
  TweenOptions o;
  o.onUpdate = [&] { log.push_back("tween"); };
  Tweens::to(node, 10, {{TweenProp::X, 1}}, o);
  auto pump = rt.addPump([&] { log.push_back("pump"); });
  EventLoop::instance().post([&] { log.push_back("posted"); });

  rt.frame();
  // The callbacks were registered in a different order, with the pump and the post last, so this
  // sequence comes from the frame itself.
  EXPECT_EQ(log, (std::vector<std::string>{"pump", "posted", "timer", "enterFrame", "tween"}));
  // The pump captures locals of this test and must not stay in the shared Runtime.
  rt.removePump(pump);
}

TEST_F(FrameLoop, VirtualClockStepsByTheFrameRateAndStaysContinuousWhenItChanges) {
  auto& rt = Runtime::instance();
  EXPECT_TRUE(Clock::instance().isVirtual());
  for (int i = 0; i < 24; ++i) rt.frame();
  EXPECT_EQ(rt.frameIndex(), 24u);
  EXPECT_DOUBLE_EQ(Clock::instance().now(), 1000);
  EXPECT_EQ(getTimer(), 1000);
  // The new rate applies only to later steps: 1000 + 1000/10 = 1100, and nine more frames reach
  // 2000. Working the time out as frame count over current rate would jump to 2500 here.
  stage->setFrameRate(10);
  rt.frame();
  EXPECT_DOUBLE_EQ(Clock::instance().now(), 1100);
  for (int i = 0; i < 9; ++i) rt.frame();
  EXPECT_DOUBLE_EQ(Clock::instance().now(), 2000);
}

TEST_F(FrameLoop, RealClockIsReadOnceAtEachFrameStartAndNeverGoesBack) {
  auto& rt = Runtime::instance();
  rt.init(stage, false);
  EXPECT_FALSE(Clock::instance().isVirtual());
  std::vector<double> seen;
  runtime::lifelong(stage->on(Event::ENTER_FRAME, [&](Event&) { seen.push_back(Clock::instance().now()); }));
  // Pumps run before the stage, so each frame adds the pump's reading and then the listener's:
  // entries 0 and 1 belong to the first frame, 2 and 3 to the second.
  auto pump = rt.addPump([&] { seen.push_back(Clock::instance().now()); });
  rt.frame();
  rt.frame();
  rt.removePump(pump);
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[0], seen[1]) << "one time for the whole frame";
  EXPECT_EQ(seen[2], seen[3]);
  EXPECT_GE(seen[0], 0);
  // Equality is allowed, because two quick frames may read the same time.
  EXPECT_GE(seen[2], seen[0]);
  EXPECT_EQ(rt.frameIndex(), 2u);
}

TEST_F(FrameLoop, FailingHandlersAreTracedAndTheFrameGoesOn) {
  auto& rt = Runtime::instance();
  auto bad = rt.addPump([] { throw std::runtime_error("pump broke"); });
  // An int carries no message, so it is traced as "unknown error"; the queue must catch more than
  // std::exception.
  EventLoop::instance().post([] { throw 42; });
  auto timer = std::make_shared<Timer>(1, 1);
  runtime::lifelong(timer->on(TimerEvent::TIMER, [](Event&) { throw std::logic_error("timer broke"); }));
  timer->start();
  runtime::lifelong(stage->on(Event::ENTER_FRAME, [&](Event&) { log.push_back("enterFrame"); }));
  rt.frame();
  rt.removePump(bad);
  EXPECT_EQ(traced, (std::vector<std::string>{"Error: pump broke", "Error: unknown error", "Error: timer broke"}));
  EXPECT_EQ(log, std::vector<std::string>{"enterFrame"});
}

TEST_F(FrameLoop, PumpMayRemoveItselfAndAnotherWithoutRunningIt) {
  auto& rt = Runtime::instance();
  // Both ids are declared first and captured by reference, so the first pump sees the value that
  // second receives after the lambda is made.
  Runtime::PumpId first = 0, second = 0;
  first = rt.addPump([&] {
    log.push_back("first");
    rt.removePump(first);
    rt.removePump(second);
  });
  second = rt.addPump([&] { log.push_back("second"); });
  rt.frame();
  rt.frame();
  // The removal counts within the pass that is already running, so second never gets its turn; the
  // next frame shows that first is gone too.
  EXPECT_EQ(log, std::vector<std::string>{"first"});
}

}  // namespace
