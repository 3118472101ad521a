// The decoration step on the real art: the whole game on the virtual clock, opened at the
// decoration frame with car 4 and 250 gold, driven through the stage.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "game/GameEntry.h"
#include "game/shell/GameMain.h"
#include "game/steps/CarData.h"
#include "game/support/GameWorld.h"
#include "game/webgame/common/BusEventListener.h"
#include "game/webgame/common/DataVo.h"
#include "game/webgame/common/MusicController.h"
#include "game/webgame/common/ShareObjectManager.h"
#include "game/webgame/gameHelp/DressDrag.h"
#include "game/webgame/type/GameType.h"
#include "platform/audio/AudioService.h"
#include "platform/files/Paths.h"
#include "platform/settings/Settings.h"
#include "platform/store/LocalStore.h"
#include "runtime/clips/ClipLibrary.h"
#include "runtime/display/Stage.h"
#include "runtime/input/Application.h"
#include "runtime/text/TextField.h"
#include "runtime/time/Clock.h"

namespace game {
namespace {

using runtime::ClipPtr;
using runtime::MovieClip;
using runtime::NodePtr;
using runtime::Point;

class DecorationTest : public GameRun {
 protected:
  void SetUp() override {
    GameRun::SetUp();
    if (HasFatalFailure()) return;
    startSteps();
    if (HasFatalFailure()) return;
    runtime::lifelong(API::eventListener().add(GameType::EFFECT, [this](const BusEvent& e) {
      effects.push_back(e.data.toText() + "/" + e.dataType.value_or(""));
    }));
    ShareObjectManager::getInstance().setShareData("SCROE", 250);
    visit(4);
  }
  // Opens the decoration step anew with the given car, as the flow does.
  void visit(int car) {
    DataVo::petNo = car;
    API::eventListener().send(GameType::NEXT_GAME, 9, std::string("stay"));
    frames(40);  // the white fade is gone
    ASSERT_EQ(root->mainClip()->currentFrame(), 10);
  }
  ClipPtr clip(const std::vector<std::string>& path) { return std::dynamic_pointer_cast<MovieClip>(find(path)); }
  static Point middle(const NodePtr& node) {
    auto r = node->getBounds(node->stage());
    return {r.x + r.width / 2, r.y + r.height / 2};
  }
  void tapAt(Point p) {
    stage->pointerDown(0, p);
    frames(1);
    stage->pointerUp(0, p);
    frames(1);
  }
  void tap(const std::vector<std::string>& path) {
    auto node = find(path);
    ASSERT_TRUE(node);
    tapAt(middle(node));
  }
  void drag(Point from, Point to, int steps = 8) {
    stage->pointerDown(0, from);
    frames(1);
    for (int i = 1; i <= steps; ++i) {
      stage->pointerMove(0, {from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps});
      frames(1);
    }
    stage->pointerUp(0, to);
    frames(1);
  }
  Point palette() { return middle(find({"stepMC", "petDress"})); }
  // The item clip of the palette's type (the skins' one stands a level deeper).
  ClipPtr items() {
    auto strip = clip({"stepMC", "petDress", "items"});
    auto dress = clip({"stepMC", "petDress"});
    if (strip && dress && dress->currentFrame() == 2) strip = strip->child<MovieClip>("items");
    return strip;
  }
  void browseTo(int type, int item) {
    tap({"btn" + std::to_string(type)});
    while (items()->currentFrame() != item) tap({"stepMC", "btnRight"});
  }
  ClipPtr part(int type) {
    if (type == 3) return clip({"outPet", "item3", "mount", "item3"});
    return clip({"outPet", "pet", "innerMC", "item" + std::to_string(type)});
  }
  // A point of the car's roof, where a topper is put on.
  Point onCar() { return find({"outPet", "pet"})->localToGlobal({-40, -150}); }
  nlohmann::json stored(const std::string& key) { return ShareObjectManager::getInstance().getShareData(key); }
  std::string goldShown() {
    auto field = std::dynamic_pointer_cast<runtime::TextField>(find({"txtGold"}));
    return field ? field->text() : std::string("(no gold counter)");
  }

  std::vector<std::string> effects;
};

TEST_F(DecorationTest, FirstVisitStoresTheInitialPricesAndTheFreeItemsAreWornWithoutGold) {
  CarData initial;
  initial.init();
  EXPECT_EQ(stored("pet4"), initial.toJson());
  for (int type = 1; type <= 3; ++type) {
    SCOPED_TRACE("type " + std::to_string(type));
    EXPECT_EQ(part(type)->currentFrame(), 1);  // every visit starts undressed
    for (int item = 1; item <= 5; ++item) {
      browseTo(type, item);
      EXPECT_FALSE(items()->getChildByName("lock"));
      tapAt(palette());
      EXPECT_EQ(part(type)->currentFrame(), type == 3 ? item + 1 : item) << "item " << item;
    }
  }
  EXPECT_EQ(stored("SCROE"), 250);
  EXPECT_TRUE(effects.empty());
}

TEST_F(DecorationTest, OneBadEntryOfAStoredRecordLocksNothingThatWasBought) {
  ShareObjectManager::getInstance().setShareData(
      "pet3", nlohmann::json::parse(R"({"item1":[0,0,0,0,0,0,400,550,750,750,750,1000],"item2":[0,0,0,0,0,80,80,120,)"
                                    R"(120,120],"item3":[0,0,0,0,0,0,0,100,180,180,180,"180"]})"));
  traces.clear();
  visit(3);
  for (int item = 1; item <= 8; ++item) {
    browseTo(3, item);
    auto lock = items()->getChildByName("lock");
    EXPECT_EQ(lock && lock->visible(), item == 8) << "topper " << item;
  }
  browseTo(1, 6);
  EXPECT_FALSE(items()->getChildByName("lock") && items()->getChildByName("lock")->visible()) << "sticker 6";
  EXPECT_EQ(stored("pet3")["item3"], nlohmann::json::parse("[0,0,0,0,0,0,0,100,180,180,180,180]"));
  EXPECT_EQ(stored("SCROE"), 250);
  int named = 0;
  for (const auto& t : traces) named += t.find("[decoration] repaired \"pet3\" item3[11] \"180\": 180") == 0;
  EXPECT_EQ(named, 1);
}

TEST_F(DecorationTest, BrowsingWrapsRoundBothWays) {
  const int count[] = {12, 10, 12};
  for (int type = 1; type <= 3; ++type) {
    tap({"btn" + std::to_string(type)});
    ASSERT_EQ(items()->currentFrame(), 1);
    tap({"stepMC", "btnLeft"});
    EXPECT_EQ(items()->currentFrame(), count[type - 1]);
    tap({"stepMC", "btnRight"});
    EXPECT_EQ(items()->currentFrame(), 1);
  }
}

TEST_F(DecorationTest, APadlockBuysOnlyWhileTheGoldCoversItsPrice) {
  browseTo(1, 6);
  auto lock = items()->getChildByName("lock");
  ASSERT_TRUE(lock);
  EXPECT_TRUE(lock->visible());
  EXPECT_TRUE(lock->filters().empty());  // 250 covers 220: the normal look

  // The item itself does not wear while it is locked, tapped or dragged.
  tapAt(palette());
  drag(palette(), find({"outPet", "pet"})->localToGlobal({60, -100}));
  EXPECT_EQ(part(1)->currentFrame(), 1);

  tapAt(middle(lock));
  EXPECT_EQ(stored("SCROE"), 30);
  EXPECT_EQ(goldShown(), "30");
  EXPECT_EQ(stored("pet4")["item1"][5], 0);
  EXPECT_EQ(effects, (std::vector<std::string>{"UnLock/hyfx"}));
  EXPECT_FALSE(lock->visible());
  for (auto& child : *items()->children()) {  // price texts and boards go with it
    if (std::dynamic_pointer_cast<runtime::TextField>(child) || child->className() == "Broad") {
      EXPECT_FALSE(child->visible()) << child->name();
    }
  }
  frames(40);  // the unlock effect holds off the taps while it plays
  tapAt(palette());
  EXPECT_EQ(part(1)->currentFrame(), 6);  // bought: worn like a free one

  tap({"stepMC", "btnRight"});
  auto dear = items()->getChildByName("lock");
  ASSERT_TRUE(dear);
  EXPECT_FALSE(dear->filters().empty());  // 400 is more than 30: grey
  tapAt(middle(dear));
  EXPECT_EQ(stored("SCROE"), 30);
  EXPECT_EQ(stored("pet4")["item1"][6], 400);
  EXPECT_EQ(effects.size(), 1u);
  EXPECT_EQ(part(1)->currentFrame(), 6);

  // Bought for car 4 only.
  visit(5);
  EXPECT_EQ(stored("pet5")["item1"][5], 220);
  EXPECT_EQ(stored("pet4")["item1"][5], 0);
}

TEST_F(DecorationTest, APurchaseKilledAtAnyWriteLeavesGoldAndItemTogether) {
  // The process is killed just before its k-th store write from the tap on: whatever is on
  // the device then is what the next start finds.
  browseTo(1, 6);
  bool sawBought = false;
  for (int k : {1, 2, 3}) {
    ShareObjectManager::getInstance().setShareData("SCROE", 250);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      int writes = 0;
      platform::LocalStore::setBeforeWriteForTest([&](const std::string&) {
        if (++writes == k) raise(SIGKILL);
      });
      tapAt(middle(items()->getChildByName("lock")));
      _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    platform::LocalStore::closeAllForTest();
    const int price = stored("pet4")["item1"][5].get<int>();
    const bool bought = price == 0;
    EXPECT_EQ(stored("SCROE"), bought ? 30 : 250) << "killed before write " << k;
    if (!bought) {
      EXPECT_EQ(price, 220) << "killed before write " << k;
    }
    sawBought = sawBought || bought;
    if (bought) break;
  }
  EXPECT_TRUE(sawBought) << "the purchase reaches the device when it is not killed";
}

TEST_F(DecorationTest, AToppperDraggedOnIsWornAndDraggedOffIsTakenOff) {
  browseTo(3, 2);
  drag(palette(), onCar());
  EXPECT_EQ(part(3)->currentFrame(), 3);
  EXPECT_EQ(DataVo::data["item3"], 3);

  // Dropped back on the car it is worn as before.
  drag(middle(part(3)), onCar());
  EXPECT_EQ(part(3)->currentFrame(), 3);
  // Dropped away from the car it is taken off.
  drag(middle(part(3)), {120, 200});
  EXPECT_EQ(part(3)->currentFrame(), 1);
  EXPECT_EQ(DataVo::data["item3"], 1);
}

// A drop inside the car's bounding box but off its drawing wears nothing; while an item is
// carried the palette is invisible and the pointer hidden.
TEST_F(DecorationTest, ADropOverAGapOfTheCarWearsNothing) {
  auto car = find({"outPet", "pet"});
  auto box = car->getBounds(stage.get());
  Point gap{-1, -1};
  for (double y = box.y + 4; y < box.bottom() && gap.x < 0; y += 6)
    for (double x = box.x + 4; x < box.right(); x += 6)
      if (!car->hitTestPoint(x, y, true)) {
        gap = {x, y};
        break;
      }
  ASSERT_GE(gap.x, 0);
  browseTo(1, 3);
  auto paletteNode = find({"stepMC", "petDress"});
  stage->pointerDown(0, palette());
  frames(1);
  stage->pointerMove(0, gap);
  frames(2);
  EXPECT_EQ(paletteNode->alpha(), 0);
  EXPECT_FALSE(runtime::Mouse::visible());
  stage->pointerUp(0, gap);
  frames(1);
  EXPECT_EQ(paletteNode->alpha(), 1);
  EXPECT_TRUE(runtime::Mouse::visible());
  EXPECT_EQ(part(1)->currentFrame(), 1);

  drag(palette(), car->localToGlobal({60, -100}));  // the door: on the drawing
  EXPECT_EQ(part(1)->currentFrame(), 3);
}

// A topper let go just above the roof, off the car's drawing, goes on with a snap;
// --topper-drop exact puts on only one let go over the drawing.
TEST_F(DecorationTest, ATopperLetGoJustAboveTheRoofSnapsOn) {
  for (const std::string rule : {"snap", "exact"}) {
    SCOPED_TRACE(rule);
    platform::Settings::instance().topperDrop = rule;
    visit(4);
    traces.clear();
    browseTo(3, 2);
    const Point foot = find({"outPet", "item3"})->localToGlobal({0, 0});
    const Point above{foot.x + 20, foot.y - 70};
    ASSERT_FALSE(find({"outPet", "pet"})->hitTestPoint(above.x, above.y, true));
    drag(palette(), above);
    EXPECT_EQ(part(3)->currentFrame(), rule == "snap" ? 3 : 1);
    EXPECT_EQ(traced("[audio] play snap"), rule == "snap");
  }
}

// A drop that misses the car flies back onto the palette's tile, whooshing, and goes; kept
// still it vanishes where it was let go, as the stricter rule has it.
TEST_F(DecorationTest, ADropThatMissesFliesBackToThePalette) {
  for (const std::string answers : {"lively", "still"}) {
    SCOPED_TRACE(answers);
    platform::Settings::instance().tapAnswers = answers;
    traces.clear();
    browseTo(3, 2);
    auto main = root->mainClip();
    drag(palette(), {80, 640});
    NodePtr flyer;
    for (auto& child : *main->children())
      if (child->className() == "Item3") flyer = child;
    EXPECT_EQ(part(3)->currentFrame(), 1);
    EXPECT_EQ(traced("[audio] play flyerSound"), answers == "lively");
    if (answers == "still") {
      EXPECT_FALSE(flyer);
      continue;
    }
    ASSERT_TRUE(flyer);
    auto distance = [&] {
      const Point at = flyer->localToGlobal({0, 0}), to = palette();
      return std::hypot(to.x - at.x, to.y - at.y);
    };
    const double first = distance();
    frames(4);
    EXPECT_LT(distance(), first);
    frames(12);
    EXPECT_FALSE(flyer->parent()) << "gone once it has landed";
  }
}

// A priced item tapped with too little gold shakes its padlock and says "not yet"; nothing
// is bought or worn.
TEST_F(DecorationTest, ALockedItemTappedWithoutGoldEnoughShakesItsPadlock) {
  for (const std::string answers : {"lively", "still"}) {
    SCOPED_TRACE(answers);
    platform::Settings::instance().tapAnswers = answers;
    traces.clear();
    browseTo(1, 7);  // 400 gold, with 250
    auto lock = items()->getChildByName("lock");
    ASSERT_TRUE(lock);
    const double rest = lock->x();
    tapAt(palette());
    EXPECT_EQ(lock->x() != rest, answers == "lively");
    EXPECT_EQ(traced("[audio] play notYet"), answers == "lively");
    frames(20);
    EXPECT_DOUBLE_EQ(lock->x(), rest);
    EXPECT_EQ(part(1)->currentFrame(), 1);
    EXPECT_EQ(goldShown(), "250");
  }
}

TEST_F(DecorationTest, TheFinalStepShowsTheCarAsDressedAndReplayUndressesIt) {
  browseTo(2, 3);
  tapAt(palette());
  browseTo(3, 4);
  tapAt(palette());
  tap({"btnShow"});
  frames(40);
  ASSERT_EQ(root->mainClip()->currentFrame(), 11);
  EXPECT_EQ(clip({"pet", "pet"})->currentFrame(), 4);
  EXPECT_EQ(clip({"pet", "pet", "innerMC", "item1"})->currentFrame(), 1);
  EXPECT_EQ(clip({"pet", "pet", "innerMC", "item2"})->currentFrame(), 3);
  EXPECT_EQ(clip({"pet", "item3", "mount", "item3"})->currentFrame(), 5);

  tap({"btnReplay"});
  frames(10);
  visit(4);
  for (int type = 1; type <= 3; ++type) EXPECT_EQ(part(type)->currentFrame(), 1);
}

TEST(DressDragSwing, StillIsUprightAndAQuickMoveRightLeansClockwiseThenSettles) {
  EXPECT_NEAR(DressDrag::swingRotation(0), 0, 1e-5);  // the factor is truncated
  EXPECT_GT(DressDrag::swingRotation(20), 0);
  EXPECT_LT(DressDrag::swingRotation(-20), 0);
  EXPECT_LT(DressDrag::swingRotation(1e6), 90.01);
  // The swing's own motion: the item jumps 60 right and stays there.
  double x = 60, rest = 0, speed = 0;
  std::vector<double> tilt;
  for (int i = 0; i < 14; ++i) {
    speed = (x - rest) * DressDrag::kFollow + speed * DressDrag::kDamping;
    rest += speed;
    tilt.push_back(DressDrag::swingRotation(speed));
  }
  EXPECT_GT(tilt[0], 30);
  bool pastUpright = false;
  for (double t : tilt) pastUpright = pastUpright || t < 0;
  EXPECT_TRUE(pastUpright);
  EXPECT_LT(std::abs(tilt.back()), 0.5);
}

TEST(CarDataRecord, ADamagedRecordIsRepairedEntryByEntry) {
  CarData initial;
  initial.init();
  std::vector<std::string> repairs;
  EXPECT_EQ(CarData::fromJson(initial.toJson(), &repairs)->toJson(), initial.toJson());
  EXPECT_TRUE(repairs.empty());
  EXPECT_FALSE(CarData::fromJson(nlohmann::json()).has_value()) << "no record yet";
  struct Case {
    const char* what;
    std::function<void(nlohmann::json&)> damage;
    std::function<void(CarData& want, const CarData& initial)> expected;  // from the record before the damage
    std::vector<std::string> repairs;
  };
  const Case cases[] = {
      {"a text", [](auto& j) { j["item3"][11] = "180"; }, [](CarData&, const CarData&) {}, {"item3[11] \"180\": 180"}},
      {"a negative price",
       [](auto& j) { j["item2"][7] = -1000; },
       [](CarData&, const CarData&) {},
       {"item2[7] -1000: 120"}},
      {"an entry too many",
       [](auto& j) { j["item1"].push_back(5); },
       [](CarData&, const CarData&) {},
       {"item1: 13 entries, the first 12 kept"}},
      {"an entry short",
       [](auto& j) { j["item1"].erase(11); },
       [](CarData&, const CarData&) {},
       {"item1[11] missing: 1000"}},
      {"a fraction below 1 reads as 0",
       [](auto& j) { j["item3"][9] = 0.5; },
       [](CarData& d, const CarData&) { d.item3[9] = 0; },
       {}},
      {"a list that is none",
       [](auto& j) { j["item2"] = "free"; },
       [](CarData& d, const CarData& start) { d.item2 = start.item2; },
       {"item2 \"free\": starting prices"}},
      {"a list missing",
       [](auto& j) { j.erase("item2"); },
       [](CarData& d, const CarData& start) { d.item2 = start.item2; },
       {"item2 missing: starting prices"}},
      {"a huge price", [](auto& j) { j["item3"][0] = 1e300; }, [](CarData&, const CarData&) {}, {"item3[0] 1e+300: 0"}},
  };
  for (const auto& c : cases) {
    CarData bought = initial;  // item 6 of each part bought
    for (auto* list : {&bought.item1, &bought.item2, &bought.item3}) (*list)[5] = 0;
    nlohmann::json j = bought.toJson();
    c.damage(j);
    CarData want = bought;
    c.expected(want, initial);
    auto got = CarData::fromJson(j, &repairs);
    ASSERT_TRUE(got) << c.what;
    EXPECT_EQ(got->toJson(), want.toJson()) << c.what << ": what was bought stays bought";
    EXPECT_EQ(repairs, c.repairs) << c.what;
  }
  auto notARecord = CarData::fromJson(nlohmann::json::array({1, 2}), &repairs);
  EXPECT_EQ(notARecord->toJson(), initial.toJson());
  EXPECT_EQ(repairs, std::vector<std::string>{"not a record [1,2]: starting prices"});
  CarData d = initial;
  d.setData("item2", 7);
  d.setData("other", 11, 9);  // any other name is the third list
  d.setData("item1", 40);     // outside: nothing
  EXPECT_EQ(d.item2[7], 0);
  EXPECT_EQ(d.item3[11], 9);
  EXPECT_EQ(d.item1, initial.item1);
}

}  // namespace
}  // namespace game
