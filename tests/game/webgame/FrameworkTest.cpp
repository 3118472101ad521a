/*
 * Tests the event bookkeeping, the bus and two timeline-built controls without a stage or a frame
 * loop. The event tests register handlers, take them off in different ways and count what is left.
 * The progress bar and the slider get their named children from small timelines made here, and are
 * then driven by direct calls, so each update is one exact step.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/webgame/common/BusEventListener.h"
#include "game/webgame/commonLink/ProgressBar.h"
#include "game/webgame/component/Slider.h"
#include "game/webgame/component/SliderEvent.h"
#include "game/webgame/utils/EventMap.h"
#include "runtime/core/Runtime.h"
#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/display/Shape.h"

namespace game {
namespace {

using runtime::Event;
using runtime::Listener;

struct Counter {
  int calls = 0;
  void handle(Event&) { ++calls; }
};

// A record is the node, the event type, the listener and the capture flag together, so three
// additions leave two records. Removing under a type that was not added changes nothing, and the
// map can be filled again after it was emptied.
TEST(EventMapTest, EqualRecordsAreKeptOnceAndAllComeOff) {
  auto node = std::make_shared<runtime::Sprite>();
  Counter c;
  EventMap map;
  auto l = Listener::method(&c, &Counter::handle);
  map.addListener(node, "tap", l);
  map.addListener(node, "tap", l);
  map.addListener(node, "tap", l, true);  // capture is another record
  EXPECT_EQ(map.size(), 2u);
  map.removeListener(node, "other", l);
  EXPECT_EQ(map.size(), 2u);
  map.removeAllListener();
  EXPECT_EQ(map.size(), 0u);
  EXPECT_FALSE(node->hasEventListener("tap"));
  map.addListener(node, "tap", l);
  EXPECT_EQ(map.size(), 1u);
}

// The handler is bound through a raw pointer; the shared base is what allows a weak hold on the
// owner to be had from it. A missing data type is written as "-", so 2 sent with "add" reads
// "2/add".
struct BusOwner : std::enable_shared_from_this<BusOwner> {
  std::vector<std::string> heard;
  void onNext(BusEvent& e) { heard.push_back(e.data.toText() + "/" + e.dataType.value_or("-")); }
};

TEST(BusTest, HandlersComeOffByConnectionOrWithTheirOwnerAndAThrowingOneEndsAlone) {
  BusEventListener bus;
  std::vector<std::string> traces;
  runtime::setTraceSink([&](const std::string& l) { traces.push_back(l); });
  auto owner = std::make_shared<BusOwner>();
  bus.add("next", runtime::Listener::method(owner.get(), &BusOwner::onNext));
  bus.add("next", [](const BusEvent&) { throw std::runtime_error("no step there"); });
  int lambda = 0;
  auto connection = bus.add("next", [&](const BusEvent& e) { lambda += e.data.toInt(); });
  bus.send("next", 2, std::string("add"));
  EXPECT_EQ(owner->heard, std::vector<std::string>{"2/add"});
  EXPECT_EQ(lambda, 2);  // heard after the throwing handler
  // The exception stops at the bus and becomes a trace line, "Error: " and its text.
  EXPECT_EQ(traces, std::vector<std::string>{"Error: no step there"});

  connection.disconnect();
  owner.reset();  // its handler lapses
  // A connected lambda would bring the sum to 7; it stays at 2.
  bus.send("next", 5);
  EXPECT_EQ(lambda, 2);
  EXPECT_EQ(traces.size(), 2u);  // only the throwing handler is left
  // The sink refers to the local `traces`, so it must come off before the test returns.
  runtime::setTraceSink(nullptr);
}

// A progress bar whose fill is a plain child "mcMask".
std::shared_ptr<ProgressBar> makeBar() {
  auto timeline = std::make_shared<runtime::Timeline>();
  runtime::Placement fill;
  fill.name = "mcMask";
  fill.make = [] { return std::make_shared<runtime::Shape>(); };
  fill.keys.push_back({});
  timeline->placements.push_back(fill);
  auto bar = std::make_shared<ProgressBar>();
  bar->setTimeline(timeline);
  return bar;
}

TEST(ProgressBarTest, FillSpringsPastTheTargetAndSettles) {
  auto bar = makeBar();
  bar->setTotal(30);
  bar->setValue(30);
  // Done is judged by value against total: it holds before the first update has moved the fill.
  EXPECT_TRUE(bar->hasDone());
  // Each step is 0.8 of the last one plus half the distance left to 100. From 0 that gives 50,
  // then 40 + 25 = 65 to reach 115, then 52 - 7.5 = 44.5 to reach 159.5, then 35.6 - 29.75 = 5.85.
  std::vector<double> expected = {50, 115, 159.5, 165.35};
  for (double e : expected) {
    bar->update();
    EXPECT_NEAR(bar->fillPercent(), e, 1e-9);
  }
  // The swing shrinks by roughly a tenth with each update, so 60 more leave it well within 1 of
  // the target.
  for (int i = 0; i < 60; ++i) bar->update();
  EXPECT_NEAR(bar->fillPercent(), 100, 1.0);
}

TEST(ProgressBarTest, NoTotalRestsAtTheFloorWithoutDividingByZero) {
  auto bar = makeBar();
  for (int i = 0; i < 50; ++i) bar->update();
  // A zero divided by zero would give NaN, which EXPECT_NEAR rejects.
  EXPECT_NEAR(bar->fillPercent(), 0.1, 0.01);
}

// A slider with a 200-unit track.
std::shared_ptr<Slider> makeSlider() {
  auto timeline = std::make_shared<runtime::Timeline>();
  for (const char* name : {"track", "thumb"}) {
    runtime::Placement p;
    p.name = name;
    // The name is captured by value and points to a literal, so the factory can run after the loop
    // has ended.
    p.make = [name] {
      auto s = std::make_shared<runtime::Shape>();
      s->graphics().beginFill(0x336699);
      s->graphics().drawRect(0, 0, std::string(name) == "track" ? 200 : 20, 20);
      return s;
    };
    p.keys.push_back({});
    timeline->placements.push_back(p);
  }
  auto slider = std::make_shared<Slider>();
  slider->setTimeline(timeline);
  return slider;
}

TEST(SliderTest, SnapsToTheIntervalWithHalvesUp) {
  auto slider = makeSlider();
  struct Case {
    double snap, raw, expected;
  };
  // Halves go toward plus infinity: -2.5 becomes -2, not -3. With 0.05, 0.425 is 8.5 intervals and
  // goes to 9, which is 0.45; with 0.1, 0.34 is 3.4 intervals and goes to 3.
  for (auto c :
       std::vector<Case>{{0.05, 0.4349, 0.45}, {1, 49.5, 50}, {1, -2.5, -2}, {0.05, 0.425, 0.45}, {0.1, 0.34, 0.3}}) {
    slider->setSnapInterval(c.snap);
    EXPECT_NEAR(slider->snapped(c.raw), c.expected, 1e-12) << c.raw;
  }
}

TEST(SliderTest, WritingValuesSendsNoEventAndKeepsTheLimits) {
  auto slider = makeSlider();
  int changes = 0;
  slider->addEventListener(SliderEvent::CHANGE, Listener([&](Event&) { ++changes; }));
  slider->setMaximum(1);
  slider->setMinimum(0);
  slider->setSnapInterval(0.05);
  slider->setValue(0.5);
  EXPECT_EQ(changes, 0);
  EXPECT_DOUBLE_EQ(slider->value(), 0.5);
  // Half of the range stands at half of the full track, 0.5 * 200, with the thumb's own width not
  // taken off.
  EXPECT_DOUBLE_EQ(slider->getChildByName("thumb")->x(), 100);
  slider->setMaximum(0.3);
  EXPECT_DOUBLE_EQ(slider->value(), 0.3);
  // The minimum now lies above the maximum of 0.3, and the minimum wins.
  slider->setMinimum(0.4);
  EXPECT_DOUBLE_EQ(slider->value(), 0.4);
}

}  // namespace
}  // namespace game
