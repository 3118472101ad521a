// The promotion pictures' one memory budget: a picture over it makes the least recently
// shown let go first, one on the screen stays.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/promo/utils/PromoPictures.h"

namespace game {
namespace {

TEST(PromoPicturesBudget, APictureOverTheBudgetLetsTheLeastRecentlyShownGoButNotOneOnTheScreen) {
  auto& pictures = PromoPictures::instance();
  pictures.reset();
  // Three of 8 MiB fill the budget of 24 MiB.
  auto picture = [] { return std::make_shared<runtime::BitmapData>(1024, 2048); };
  std::vector<std::string> asked;
  auto holder = [&](const char* name, bool letsGo) {
    return [&asked, name, letsGo] {
      asked.push_back(name);
      return letsGo;
    };
  };
  const auto a = pictures.keep(picture(), holder("a", true));
  pictures.keep(picture(), holder("b", false));  // on the screen whenever asked
  pictures.keep(picture(), holder("c", true));
  EXPECT_TRUE(asked.empty());
  pictures.shown(a);  // a was shown after c
  pictures.keep(picture(), holder("d", true));
  EXPECT_EQ(asked, (std::vector<std::string>{"b", "c"}));
  EXPECT_EQ(pictures.count(), 3u);
  EXPECT_EQ(pictures.bytes(), PromoPictures::kBudgetBytes);
  // b counts as shown when it stayed: a goes next.
  pictures.keep(picture(), holder("e", true));
  EXPECT_EQ(asked, (std::vector<std::string>{"b", "c", "a"}));
  pictures.reset();
}

TEST(PromoPicturesBudget, WhenNothingCanGoThePicturesStayAndEachIsAskedOnce) {
  auto& pictures = PromoPictures::instance();
  pictures.reset();
  int asked = 0;
  for (int i = 0; i < 5; ++i)
    pictures.keep(std::make_shared<runtime::BitmapData>(1024, 2048), [&asked] {
      ++asked;
      return false;
    });
  EXPECT_EQ(pictures.count(), 5u);
  EXPECT_EQ(asked, 3 + 4) << "the fourth asks the three before it once each, the fifth the four";
  pictures.reset();
}

TEST(PromoPicturesBudget, APictureIsWantedAtTwicePixelsOfItsShownSize) {
  const auto limits = PromoPictures::limitsFor(140, 70.2);
  EXPECT_EQ(limits.fitWidth, 280);
  EXPECT_EQ(limits.fitHeight, 141);
  EXPECT_EQ(PromoPictures::limitsFor(0, 0).fitWidth, 0) << "no size: its own";
}

}  // namespace
}  // namespace game
