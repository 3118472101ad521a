/*
 * Checks that EventMap remembers which listeners it put on a node, so that they can come off
 * together and the map can be used again.
 */
#include <gtest/gtest.h>

#include <memory>

#include "game/webgame/utils/EventMap.h"
#include "runtime/display/DisplayObjectContainer.h"

namespace game {
namespace {

using runtime::Event;
using runtime::Listener;

struct Counter {
  int calls = 0;
  void handle(Event&) { ++calls; }
};

TEST(EventMapTest, EqualRecordsAreKeptOnceAndAllComeOff) {
  auto node = std::make_shared<runtime::Sprite>();
  Counter c;
  EventMap map;
  auto l = Listener::rawMethod(&c, &Counter::handle);
  map.addListener(node, "tap", l);
  map.addListener(node, "tap", l);
  map.addListener(node, "tap", l, true);  // capture is another record
  EXPECT_EQ(map.size(), 2u);
  // Nothing was recorded under this type, so both records stay.
  map.removeListener(node, "other", l);
  EXPECT_EQ(map.size(), 2u);
  map.removeAllListener();
  EXPECT_EQ(map.size(), 0u);
  EXPECT_FALSE(node->hasEventListener("tap"));
  // An emptied map takes the same record anew.
  map.addListener(node, "tap", l);
  EXPECT_EQ(map.size(), 1u);
}

}  // namespace
}  // namespace game
