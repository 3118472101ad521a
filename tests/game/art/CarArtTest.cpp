// The car art as the steps find it: the real library from the source tree.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <tuple>

#include "game/GameEntry.h"
#include "game/steps/CarData.h"
#include "game/steps/GameStep1.h"
#include "game/webgame/common/DataVo.h"
#include "runtime/clips/ClipLibrary.h"
#include "runtime/display/MovieClip.h"
#include "runtime/text/TextField.h"

namespace {

using runtime::ClipPtr;
using runtime::MovieClip;

class CarArt : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    game::registerGameClasses();  // the skins' strip moves itself to the chosen car
    lib = new runtime::ClipLibrary;
    lib->load(CARWASH_TEST_DATA "/../../assets/art/library.json");
  }
  static void TearDownTestSuite() {
    delete lib;
    lib = nullptr;
  }
  static ClipPtr make(const std::string& name) {
    auto clip = lib->createClip(name);
    EXPECT_TRUE(clip) << name;
    return clip;
  }
  static ClipPtr clipChild(const ClipPtr& parent, const std::string& name) {
    return parent ? parent->child<MovieClip>(name) : nullptr;
  }
  static inline runtime::ClipLibrary* lib = nullptr;
};

TEST_F(CarArt, ManifestsOfTheCarsLoadWithoutFaults) {
  for (const auto& e : lib->errors()) {
    EXPECT_EQ(e.find("cars"), std::string::npos) << e;
    EXPECT_EQ(e.find("Car"), std::string::npos) << e;
  }
}

TEST_F(CarArt, EveryCarViewHasOneStoppedFramePerCar) {
  for (const char* name : {"CarSide", "CarHead", "CarDetail"}) {
    auto clip = make(name);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->totalFrames(), game::GameStep1::cars()) << name;
    EXPECT_FALSE(clip->isPlaying()) << name;
    for (int car = 1; car <= game::GameStep1::cars(); ++car) {
      clip->gotoAndStop(car);
      clip->advanceTimeline();
      EXPECT_EQ(clip->currentFrame(), car) << name;
      EXPECT_FALSE(clip->getBounds(clip.get()).isEmpty()) << name << " frame " << car;
    }
  }
}

// Each car stands with its wheels on the ground line, its length centred on the
// registration point, and carries its decoration and skin parts.
TEST_F(CarArt, SideViewsStandOnTheGroundLineWithTheirParts) {
  auto car = make("CarSide");
  ASSERT_TRUE(car);
  for (int n = 1; n <= 6; ++n) {
    car->gotoAndStop(n);
    SCOPED_TRACE("car " + std::to_string(n));
    const auto b = car->getBounds(car.get());
    auto drawn = car->getChildByName("details");  // the wheels; the ground shadow lies under them
    ASSERT_TRUE(drawn);
    EXPECT_NEAR(drawn->getBounds(car.get()).bottom(), 0, 3);
    EXPECT_NEAR(b.left() + b.width / 2, 0, 20);
    EXPECT_GE(b.width, 450);
    EXPECT_LE(b.width, 560);
    auto inner = clipChild(car, "innerMC");
    ASSERT_TRUE(inner);
    // The parts are the very classes a drag carries: frame k looks the same on the car.
    const std::string skin = "CarSkin" + std::to_string(n);
    for (auto [part, cls, frames] : {std::tuple{"item1", std::string("Item1"), 12}, {"item2", skin, 10}}) {
      auto clip = clipChild(inner, part);
      ASSERT_TRUE(clip) << part;
      EXPECT_EQ(clip->className(), cls);
      EXPECT_EQ(clip->totalFrames(), frames) << part;
      for (int f = 1; f <= frames; ++f) {  // frame 1: the first sticker, the factory paint
        clip->gotoAndStop(f);
        EXPECT_FALSE(clip->getBounds(clip.get()).isEmpty()) << part << " frame " << f;
      }
    }
  }
}

// The chain the final step dresses: group "pet" -> "innerMC" -> parts, and the topper
// holder "item3" -> its first child -> "item3", sitting on every car's roof.
TEST_F(CarArt, CarGroupHoldsTheCarAndTheTopperChain) {
  auto group = make("CarGroup");
  ASSERT_TRUE(group);
  auto car = clipChild(group, "pet");
  ASSERT_TRUE(car);
  auto holder = group->child<runtime::DisplayObjectContainer>("item3");
  ASSERT_TRUE(holder);
  ASSERT_GT(holder->numChildren(), 0);
  auto first = std::dynamic_pointer_cast<runtime::DisplayObjectContainer>(holder->getChildAt(0));
  ASSERT_TRUE(first);
  auto topper = first->child<MovieClip>("item3");
  ASSERT_TRUE(topper);
  EXPECT_EQ(topper->className(), "Item3");
  EXPECT_EQ(topper->totalFrames(), 13);
  EXPECT_TRUE(topper->getBounds(topper.get()).isEmpty());  // frame 1: nothing worn
  for (int f = 2; f <= 13; ++f) {
    topper->gotoAndStop(f);
    EXPECT_FALSE(topper->getBounds(topper.get()).isEmpty()) << "topper frame " << f;
  }
  topper->gotoAndStop(1);
  const auto base = holder->localToGlobal({0, 0});
  for (int n = 1; n <= 6; ++n) {
    car->gotoAndStop(n);
    SCOPED_TRACE("car " + std::to_string(n));
    EXPECT_TRUE(clipChild(car, "innerMC"));
    // The roof lies under the topper's foot, and the topper does not float high above it.
    EXPECT_FALSE(car->hitTestPoint(base.x, base.y - 10, true));
    EXPECT_TRUE(car->hitTestPoint(base.x, base.y + 24, true));
  }
}

// The palette: one frame per type whose first child is the item strip (the skins' clip a
// level deeper, on the frame of the car); each item clip has one frame per item, and every
// priced frame holds the padlock "lock", its price as text and a "Broad" board.
TEST_F(CarArt, PaletteItemsShowTheirPricesOnEveryPricedFrame) {
  game::CarData prices;
  prices.init();
  auto panel = make("DressPanel");
  ASSERT_TRUE(panel);
  for (const char* name : {"btnLeft", "btnRight"}) EXPECT_TRUE(clipChild(panel, name)) << name;
  auto palette = clipChild(panel, "petDress");
  ASSERT_TRUE(palette);
  ASSERT_EQ(palette->totalFrames(), 3);
  EXPECT_TRUE(lib->has("Broad"));
  for (int type = 1; type <= 3; ++type)
    for (int car = 1; car <= (type == 2 ? 6 : 1); ++car) {
      game::DataVo::petNo = car;
      palette->gotoAndStop(type == 1 ? 2 : 1);  // rebuilt on the way back: the skins' strip moves to the car
      palette->gotoAndStop(type);
      auto items = std::dynamic_pointer_cast<MovieClip>(palette->getChildAt(0));
      if (type == 2) items = std::dynamic_pointer_cast<MovieClip>(items->getChildAt(0));
      ASSERT_TRUE(items);
      const auto& list = prices.list("item" + std::to_string(type));
      ASSERT_EQ(items->totalFrames(), static_cast<int>(list.size())) << "type " << type;
      for (int f = 1; f <= items->totalFrames(); ++f) {
        items->gotoAndStop(f);
        SCOPED_TRACE("type " + std::to_string(type) + " car " + std::to_string(car) + " item " + std::to_string(f));
        const int price = list[static_cast<std::size_t>(f - 1)];
        EXPECT_EQ(static_cast<bool>(clipChild(items, "lock")), price > 0);
        int boards = 0;
        std::string text;
        for (auto& c : *items->children()) {
          boards += c->className() == "Broad";
          if (auto t = std::dynamic_pointer_cast<runtime::TextField>(c)) text = t->text();
        }
        EXPECT_EQ(boards, price > 0 ? 1 : 0);
        EXPECT_EQ(text, price > 0 ? std::to_string(price) : "");
      }
    }
  game::DataVo::petNo = 1;
}

// The classes a drag carries: the stickers, each car's skins, the toppers after frame 1.
TEST_F(CarArt, DecorationClassesHaveALookOnEveryItemFrame) {
  for (auto [name, frames, empty] : {std::tuple{std::string("Item1"), 12, 0},
                                     {"Item3", 13, 1},
                                     {"CarSkin1", 10, 0},
                                     {"CarSkin2", 10, 0},
                                     {"CarSkin3", 10, 0},
                                     {"CarSkin4", 10, 0},
                                     {"CarSkin5", 10, 0},
                                     {"CarSkin6", 10, 0}}) {
    auto c = make(name);
    ASSERT_TRUE(c);
    ASSERT_EQ(c->totalFrames(), frames) << name;
    for (int f = 1; f <= frames; ++f) {
      c->gotoAndStop(f);
      EXPECT_EQ(c->getBounds(c.get()).isEmpty(), f == empty) << name << " frame " << f;
    }
  }
}

TEST_F(CarArt, StripShowsCarNInViewAtItsBrowsePosition) {
  using game::GameStep1;
  auto strip = make("CarStrip");
  ASSERT_TRUE(strip);
  auto atX = [&](const std::string& name, double x) -> runtime::NodePtr {
    for (auto& c : *strip->children())
      if (c->name() == name && std::abs(c->x() - x) < 0.5) return c;
    return nullptr;
  };
  for (int n = 1; n <= 6; ++n) {
    SCOPED_TRACE("car " + std::to_string(n));
    const double x = (n - 1) * GameStep1::spacing();
    auto car = std::dynamic_pointer_cast<MovieClip>(atX("car" + std::to_string(n), x));
    ASSERT_TRUE(car);
    EXPECT_EQ(car->y(), 0);
    // In view, the picture's middle stands at the middle of the stage.
    const auto b = car->getBounds(strip.get());
    EXPECT_NEAR(b.left() + b.width / 2 + GameStep1::stripPosition(n), GameStep1::kViewX, 30);
    if (GameStep1::price(n) == 0) {
      EXPECT_FALSE(strip->getChildByName("lock" + std::to_string(n)));
      continue;
    }
    auto lock = std::dynamic_pointer_cast<MovieClip>(atX("lock" + std::to_string(n), x));
    ASSERT_TRUE(lock);
    const auto lb = lock->getBounds(lock.get());
    EXPECT_GE(lb.width, 100);
    EXPECT_GE(lb.height, 100);
    auto show = std::dynamic_pointer_cast<MovieClip>(atX("show" + std::to_string(n), x));
    ASSERT_TRUE(show);
    bool priced = false;
    for (auto& c : *show->children())
      if (auto text = std::dynamic_pointer_cast<runtime::TextField>(c))
        priced = text->text() == std::to_string(GameStep1::price(n));
    EXPECT_TRUE(priced);
  }
  // A wrap-around shift by the strip's width lands on the same car, padlock and price.
  const std::string last = std::to_string(GameStep1::cars());
  EXPECT_TRUE(atX("car" + last, -GameStep1::spacing()));
  EXPECT_TRUE(atX("lock" + last, -GameStep1::spacing()));
  EXPECT_TRUE(atX("show" + last, -GameStep1::spacing()));
  EXPECT_TRUE(atX("car1", GameStep1::stripWidth()));
}

// The hand-part step rubs "mc", "mc1" and "mc2" on frames 1 to 3 of the detail view's
// "innerMC", with the hand "hands" in front on every frame.
TEST_F(CarArt, DetailViewHasThreeAreasWithHandAndTarget) {
  const char* targets[] = {"mc", "mc1", "mc2"};
  auto detail = make("CarDetail");
  ASSERT_TRUE(detail);
  for (int n = 1; n <= 6; ++n) {
    detail->gotoAndStop(n);
    auto inner = clipChild(detail, "innerMC");
    ASSERT_TRUE(inner) << "car " << n;
    ASSERT_EQ(inner->totalFrames(), 3);
    for (int k = 1; k <= 3; ++k) {
      SCOPED_TRACE("car " + std::to_string(n) + " area " + std::to_string(k));
      inner->gotoAndStop(k);
      auto hands = clipChild(inner, "hands");
      auto target = clipChild(inner, targets[k - 1]);
      ASSERT_TRUE(hands);
      ASSERT_TRUE(target);
      EXPECT_FALSE(target->getBounds(target.get()).isEmpty());
      EXPECT_GT(inner->getChildIndex(hands.get()), inner->getChildIndex(target.get()));
      for (int other = 0; other < 3; ++other) {
        if (other == k - 1) continue;
        EXPECT_FALSE(inner->getChildByName(targets[other]));
      }
    }
  }
}

}  // namespace
