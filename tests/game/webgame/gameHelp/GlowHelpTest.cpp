#include <gtest/gtest.h>

#include "game/webgame/GlowTestStage.h"
#include "game/webgame/gameHelp/GlowHelp.h"

namespace game {
namespace {

class GlowHelpTest : public glowtest::GlowTestStage {
 protected:
  std::shared_ptr<GlowHelp> help = std::make_shared<GlowHelp>();
};

// Two pulses: red, opacity 1, strength 3; the blur reaches 10 in 0.05 s, 0 a second later,
// 10 and 0 again; then the filters are cleared and the callback runs, once.
TEST_F(GlowHelpTest, PulsesTheGivenNumberOfTimesThenClearsAndCallsBack) {
  int calls = 0;
  help->glow(node, 2, [&] { ++calls; });
  auto g = glow();
  ASSERT_TRUE(g);
  EXPECT_EQ(g->color(), 0xFF0000u);
  EXPECT_EQ(g->alpha(), 1);
  EXPECT_EQ(g->strength(), 3);
  EXPECT_FALSE(g->inner());
  const std::pair<double, double> legs[] = {{50, 10}, {1050, 0}, {2050, 10}};
  for (const auto& [ms, expected] : legs) {
    until(ms);
    EXPECT_NEAR(blur(), expected, 1e-6) << ms;
  }
  until(3000);
  EXPECT_GT(blur(), 0);
  EXPECT_EQ(calls, 0);
  until(3050);
  EXPECT_TRUE(node->filters().empty());
  EXPECT_EQ(calls, 1);
  until(5000);
  EXPECT_EQ(calls, 1);
}

// Alone, the general form swings between its two blurs until disposed; disposed, the glow
// comes off and no callback runs.
TEST_F(GlowHelpTest, TheGeneralFormSwingsUntilDisposed) {
  help->gradualGlow(node, 2, 8, 0x00FF00, 0.5, 2, true);
  until(50);
  EXPECT_NEAR(blur(), 8, 1e-6);
  until(1050);
  EXPECT_NEAR(blur(), 2, 1e-6);
  until(9050);
  EXPECT_NEAR(blur(), 2, 1e-6) << "still swinging";
  auto g = glow();
  ASSERT_TRUE(g);
  EXPECT_TRUE(g->inner());
  help->dispose();
  EXPECT_TRUE(node->filters().empty());
  int calls = 0;
  help->glow(node, 1, [&] { ++calls; });
  until(9300);
  help->dispose();
  until(12000);
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(node->filters().empty());
  EXPECT_EQ(runtime::Tweens::activeCount(), 0u);
}

}  // namespace
}  // namespace game
