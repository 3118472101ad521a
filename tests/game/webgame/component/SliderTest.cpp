/*
 * Checks a Slider assembled in code, with no stage and no clock: how a raw number is rounded to
 * the snap interval, and how value, limits and thumb position follow one another when they are
 * written. Both tests start from makeSlider.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/webgame/component/Slider.h"
#include "game/webgame/component/SliderEvent.h"
#include "runtime/display/Shape.h"

namespace game {
namespace {

using runtime::Event;
using runtime::Listener;

// A slider with a 200-unit track.
std::shared_ptr<Slider> makeSlider() {
  auto timeline = std::make_shared<runtime::Timeline>();
  for (const char* name : {"track", "thumb"}) {
    runtime::Placement p;
    p.name = name;
    // The factory runs after this loop pass has ended, so it holds its own copy of the name
    // pointer.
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
  for (auto c :
       std::vector<Case>{{0.05, 0.4349, 0.45}, {1, 49.5, 50}, {1, -2.5, -2}, {0.05, 0.425, 0.45}, {0.1, 0.34, 0.3}}) {
    // Halves go toward the larger number, so -2.5 gives -2; 0.425 is 8.5 steps of 0.05 and goes to
    // 9 steps, 0.45.
    slider->setSnapInterval(c.snap);
    EXPECT_NEAR(slider->snapped(c.raw), c.expected, 1e-12) << c.raw;
  }
}

TEST(SliderTest, WritingValuesSendsNoEventAndKeepsTheLimits) {
  auto slider = makeSlider();
  int changes = 0;
  runtime::lifelong(slider->addEventListener(SliderEvent::CHANGE, Listener([&](Event&) { ++changes; })));
  slider->setMaximum(1);
  slider->setMinimum(0);
  slider->setSnapInterval(0.05);
  slider->setValue(0.5);
  EXPECT_EQ(changes, 0);
  EXPECT_DOUBLE_EQ(slider->value(), 0.5);
  // 0.5 of the 200-unit track; the thumb's own width is not taken off.
  EXPECT_DOUBLE_EQ(slider->getChildByName("thumb")->x(), 100);
  slider->setMaximum(0.3);
  EXPECT_DOUBLE_EQ(slider->value(), 0.3);
  // This minimum lies above the maximum of 0.3, and the value follows the minimum.
  slider->setMinimum(0.4);
  EXPECT_DOUBLE_EQ(slider->value(), 0.4);
}

}  // namespace
}  // namespace game
