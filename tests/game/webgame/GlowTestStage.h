#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "game/support/GameWorld.h"
#include "runtime/core/Runtime.h"
#include "runtime/display/Shape.h"
#include "runtime/filters/GlowFilter.h"
#include "runtime/time/Clock.h"

namespace game::glowtest {

// A node on a stage at 20 frames a second (frame n is at n * 50 ms), for the tests of the
// glows that tweens drive on it.
class GlowTestStage : public GameWorld {
 protected:
  GlowTestStage() : GameWorld(20) {}
  void SetUp() override {
    GameWorld::SetUp();
    node = std::make_shared<runtime::Shape>();
    node->graphics().beginFill(0x3366CC);
    node->graphics().drawRect(0, 0, 40, 40);
    stage->addChild(node);
  }
  // Runs frames up to the given time.
  void until(double ms) {
    while (runtime::Clock::instance().now() < ms - 1e-9) runtime::Runtime::instance().frame();
  }
  std::shared_ptr<runtime::GlowFilter> glow() const {
    for (const auto& f : node->filters())
      if (auto g = std::dynamic_pointer_cast<runtime::GlowFilter>(f)) return g;
    return nullptr;
  }
  // The glow's blur (the same both ways), or -1 without a glow.
  double blur() const {
    auto g = glow();
    EXPECT_TRUE(g);
    if (!g) return -1;
    EXPECT_EQ(g->blurX(), g->blurY());
    return g->blurX();
  }

  std::shared_ptr<runtime::Shape> node;
};

}  // namespace game::glowtest
