#include <gtest/gtest.h>

#include "runtime/render/ScaleGovernor.h"

using runtime::ScaleGovernor;

TEST(ScaleGovernor, DrawsSmallerWhileFramesRunOverAndComesBack) {
  ScaleGovernor g(16.0, 10);
  EXPECT_EQ(g.scale(2.0), 2.0);
  auto feed = [&g](double ms) {
    for (int i = 0; i < 10; ++i) {
      g.scale(2.0);
      g.record(ms);
    }
  };
  feed(30);
  EXPECT_EQ(g.scale(2.0), 1.75);
  for (int i = 0; i < 10; ++i) feed(30);
  EXPECT_EQ(g.scale(2.0), 1.0);  // never below the design size
  // Cheap frames: back up a step at a time, only with room to spare.
  feed(9);
  EXPECT_EQ(g.scale(2.0), 1.0);  // 9 ms at 1.0 would be ~14 ms at 1.25: too close
  feed(5);
  EXPECT_EQ(g.scale(2.0), 1.25);
  for (int i = 0; i < 10; ++i) feed(2);
  EXPECT_EQ(g.scale(2.0), 2.0);
}

TEST(ScaleGovernor, ASmallWindowKeepsItsOwnScale) {
  ScaleGovernor g(16.0, 4);
  for (int i = 0; i < 40; ++i) {
    EXPECT_EQ(g.scale(0.5), 0.5);
    g.record(50);
  }
}
