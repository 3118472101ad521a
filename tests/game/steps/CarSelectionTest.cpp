#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/steps/GameStep1.h"
#include "game/support/GameWorld.h"
#include "game/webgame/common/BusEventListener.h"
#include "game/webgame/common/DataVo.h"
#include "game/webgame/common/ShareObjectManager.h"
#include "game/webgame/type/GameType.h"
#include "platform/files/Paths.h"
#include "platform/settings/Settings.h"
#include "platform/store/LocalStore.h"
#include "runtime/display/Shape.h"
#include "runtime/display/Stage.h"
#include "runtime/text/TextField.h"
#include "runtime/time/Clock.h"

namespace game {
namespace {

using runtime::MovieClip;
using runtime::Placement;
using runtime::Timeline;

// A one-frame clip with a square drawing of its own.
std::shared_ptr<MovieClip> square(const std::string& name, double x, double y, double size = 100) {
  auto clip = std::make_shared<MovieClip>(std::make_shared<Timeline>());
  clip->setName(name);
  clip->graphics().beginFill(0xEF476F);
  // Drawn around the origin, so x and y give the middle: size 100 covers -50 to 50.
  clip->graphics().drawRect(-size / 2, -size / 2, size, size);
  clip->setX(x);
  clip->setY(y);
  return clip;
}

// The car-selection frame of the main clip, built in code: a strip with six cars (and the
// wrap-around copies), padlocks and labels, the browse buttons, Next and the counter.
class CarSelectionTest : public GameWorld {
 protected:
  void SetUp() override {
    GameWorld::SetUp();
    runtime::lifelong(API::eventListener().add(GameType::NEXT_GAME, [this](const BusEvent&) { ++nextSent; }));
    runtime::lifelong(API::eventListener().add(GameType::EFFECT, [this](const BusEvent& e) {
      effects.push_back(e.data.toText() + "/" + e.dataType.value_or(""));
    }));
    main = std::make_shared<MovieClip>(std::make_shared<Timeline>());
    stage->addChild(main);
    strip = std::make_shared<MovieClip>(std::make_shared<Timeline>());
    strip->setName("stepMC");
    strip->setX(GameStep1::stripPosition(2));
    strip->setY(330);
    const int cars = GameStep1::cars();
    for (int n = 1; n <= cars; ++n) {
      double cx = (n - 1) * GameStep1::spacing();
      strip->addChild(square("car" + std::to_string(n), cx, 0, 300));
      if (n >= 3) {
        strip->addChild(square("lock" + std::to_string(n), cx, 0));
        strip->addChild(square("show" + std::to_string(n), cx, 120, 80));
      }
    }
    // The copies of the wrap-around: the last car before car 1, car 1 after the last.
    strip->addChild(square("car" + std::to_string(cars), -GameStep1::spacing(), 0, 300));
    strip->addChild(square("lock" + std::to_string(cars), -GameStep1::spacing(), 0));
    strip->addChild(square("car1", GameStep1::stripWidth(), 0, 300));
    main->addChild(strip);
    main->addChild(square("btnLeft", 60, 340));
    main->addChild(square("btnRight", 964, 340));
    main->addChild(square("btnNext", 900, 600));
    gold = std::make_shared<runtime::TextField>();
    gold->setName("txtGold");
    main->addChild(gold);
    step->play(main);
  }
  void TearDown() override {
    step->dispose();
    GameWorld::TearDown();
  }
  void tap(const std::string& name) {
    auto node = main->getChildByName(name);
    if (!node) node = strip->getChildByName(name);
    ASSERT_TRUE(node) << name;
    auto r = node->getBounds(stage.get());
    runtime::Point p{r.x + r.width / 2, r.y + r.height / 2};
    stage->pointerDown(0, p);
    stage->pointerUp(0, p);
  }
  bool grey(const std::string& name) { return !strip->getChildByName(name)->filters().empty(); }

  runtime::ClipPtr main, strip;
  std::shared_ptr<runtime::TextField> gold;
  std::shared_ptr<GameStep1> step = std::make_shared<GameStep1>();  // shared-owned, as the sequencer makes it
  int nextSent = 0;
  std::vector<std::string> effects;
};

TEST_F(CarSelectionTest, AFreshDeviceShowsNoGoldAndGreyPadlocks) {
  auto& store = ShareObjectManager::getInstance();
  EXPECT_EQ(gold->text(), "0");
  EXPECT_EQ(store.getShareData("SCROE"), 0);
  EXPECT_EQ(store.getShareData("LOCK"), nlohmann::json::array());
  for (int n = 3; n <= 6; ++n) {
    EXPECT_TRUE(grey("lock" + std::to_string(n)));
    EXPECT_TRUE(grey("car" + std::to_string(n)));
  }
  EXPECT_FALSE(grey("car1"));
  EXPECT_FALSE(grey("car2"));
  // The step opens on car 2, which is free, so Next works at once.
  tap("btnNext");
  EXPECT_EQ(nextSent, 1);
  EXPECT_EQ(DataVo::petNo, 2);
}

TEST_F(CarSelectionTest, BuyingACarHidesItsPadlockSpendsTheGoldAndLasts) {
  auto& store = ShareObjectManager::getInstance();
  // Car 3 costs 1800, so 1799 is the highest amount that must not buy it.
  store.setShareData("SCROE", 1799);
  tap("lock3");
  EXPECT_TRUE(strip->getChildByName("lock3")->visible());  // one short: nothing
  EXPECT_TRUE(effects.empty());
  store.setShareData("SCROE", 1800);
  tap("lock3");
  EXPECT_FALSE(strip->getChildByName("lock3")->visible());
  EXPECT_FALSE(strip->getChildByName("show3")->visible());
  EXPECT_EQ(gold->text(), "0");
  EXPECT_EQ(store.getShareData("LOCK"), nlohmann::json::array({3}));
  EXPECT_EQ(effects, (std::vector<std::string>{"UnLock/hyfx"}));
  EXPECT_FALSE(grey("car3"));
  EXPECT_TRUE(grey("lock4"));
  EXPECT_EQ(store.gold(), 0);

  platform::LocalStore::closeAllForTest();  // a new run reads the disk again
  EXPECT_EQ(ShareObjectManager::getInstance().getShareData("LOCK"), nlohmann::json::array({3}));
}

TEST_F(CarSelectionTest, ACarBoughtInViewHasItsNextReadyAtOnce) {
  ShareObjectManager::getInstance().setShareData("SCROE", 1800);
  tap("btnRight");  // car 3, locked: Next grey
  EXPECT_FALSE(main->getChildByName("btnNext")->filters().empty());
  tap("lock3");
  EXPECT_TRUE(main->getChildByName("btnNext")->filters().empty());
  tap("btnNext");
  EXPECT_EQ(DataVo::petNo, 3);
}

TEST_F(CarSelectionTest, APurchaseKilledAtAnyWriteLeavesGoldAndCarTogether) {
  // The process is killed just before its k-th store write from the tap on: whatever is on
  // the device then is what the next start finds.
  bool sawBought = false;
  // With k = 1 nothing is written, so the car must stay unbought; a higher k lets k - 1 writes
  // through first.
  for (int k : {1, 2, 3}) {
    ShareObjectManager::getInstance().setShareDataTogether({{"SCROE", 1800}, {"LOCK", nlohmann::json::array()}});
    // The tap changes only the child's copy of the clips, so in the parent padlock 3 is still on
    // view for each round.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      int writes = 0;
      platform::LocalStore::setBeforeWriteForTest([&](const std::string&) {
        // SIGKILL cannot be caught, so no clean-up code gets to complete a half-done purchase.
        if (++writes == k) raise(SIGKILL);
      });
      tap("lock3");
      // Reached when the purchase needs fewer than k writes. _exit keeps the child from running
      // the rest of the test and the fixture's tear-down.
      _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // Drops the parent's open stores, so the values below come from the disk and not from its own
    // memory.
    platform::LocalStore::closeAllForTest();
    auto& store = ShareObjectManager::getInstance();
    bool bought = store.getShareData("LOCK") == nlohmann::json::array({3});
    // Only two outcomes pass: 0 gold with car 3 in the list, or 1800 gold with an empty list.
    EXPECT_EQ(store.gold(), bought ? 0 : 1800) << "killed before write " << k;
    if (!bought) {
      EXPECT_EQ(store.getShareData("LOCK"), nlohmann::json::array()) << "killed before write " << k;
    }
    sawBought = sawBought || bought;
  }
  // Without this, the loop would also pass if no round ever finished a purchase.
  EXPECT_TRUE(sawBought) << "the purchase reaches the device when it is not killed";
}

TEST_F(CarSelectionTest, BoughtCarsOutsideTheCarNumbersUnlockNothing) {
  // 2^32 + 4 would wrap to car 4 as an int; 1e300 has no int at all.
  ShareObjectManager::getInstance().setShareData("LOCK",
                                                 nlohmann::json::array({4294967300ULL, 1e300, -1, 3.0, "5", nullptr}));
  step->dispose();
  step->play(main);
  EXPECT_FALSE(grey("car3"));
  EXPECT_FALSE(strip->getChildByName("lock3")->visible());
  for (const char* car : {"car4", "car5", "car6"}) EXPECT_TRUE(grey(car)) << car;
}

TEST_F(CarSelectionTest, BrowsingWrapsBothWaysOntoMatchingPictures) {
  auto centreCar = [&] {
    // The car whose centre stands at the middle of the stage once the tween has ended.
    frames(24);
    double local = 512 - strip->x();
    return static_cast<int>(std::lround(local / GameStep1::spacing())) + 1;
  };
  tap("btnLeft");
  EXPECT_EQ(step->index(), 1);
  EXPECT_EQ(centreCar(), 1);
  tap("btnLeft");
  const int last = GameStep1::cars();
  EXPECT_EQ(step->index(), last);
  // Right after the shift, the view shows the copy of car 1: the same picture as before.
  EXPECT_DOUBLE_EQ(512 - strip->x(), GameStep1::stripWidth());
  EXPECT_EQ(centreCar(), last);
  tap("btnRight");
  EXPECT_EQ(step->index(), 1);
  EXPECT_DOUBLE_EQ(512 - strip->x(), -GameStep1::spacing());  // the copy of the last car
  EXPECT_EQ(centreCar(), 1);
}

TEST_F(CarSelectionTest, NextOnAnUnboughtCarDoesNothing) {
  for (int i = 0; i < 3; ++i) tap("btnRight");  // car 5
  EXPECT_EQ(step->index(), 5);
  tap("btnNext");
  EXPECT_EQ(nextSent, 0);
  EXPECT_EQ(DataVo::petNo, 1);
  EXPECT_FALSE(main->getChildByName("btnNext")->filters().empty());
}

// A tapped car hops with its padlock and price board and honks; a padlock tapped without
// gold enough shakes its head with a soft "not yet"; each comes back to its rest. Kept
// still, as the stricter rule has it, neither moves nor sounds.
TEST_F(CarSelectionTest, ATappedCarHopsAndHonksAndAPadlockWithoutGoldShakesItsHead) {
  for (const std::string answers : {"lively", "still"}) {
    SCOPED_TRACE(answers);
    step->dispose();
    platform::Settings::instance().tapAnswers = answers;
    step = std::make_shared<GameStep1>();
    step->play(main);
    traces.clear();
    const bool lively = answers == "lively";
    auto car = strip->getChildByName("car3"), lock = strip->getChildByName("lock3");
    auto board = strip->getChildByName("show3");
    const double carY = car->y(), lockX = lock->x(), lockY = lock->y(), boardY = board->y();
    const runtime::Point beside = car->localToGlobal({120, 0});  // on the car, off its padlock
    stage->pointerDown(0, beside);
    stage->pointerUp(0, beside);
    frames(5);
    EXPECT_EQ(car->y() < carY - 5, lively);
    EXPECT_EQ(lock->y() < lockY - 5, lively);
    EXPECT_EQ(board->y() < boardY - 5, lively);
    EXPECT_EQ(traced("[audio] play honk"), lively);
    frames(24);
    EXPECT_DOUBLE_EQ(car->y(), carY);
    EXPECT_DOUBLE_EQ(lock->y(), lockY);

    tap("lock3");
    frames(2);
    EXPECT_EQ(lock->x() != lockX, lively);
    EXPECT_EQ(traced("[audio] play notYet"), lively);
    frames(24);
    EXPECT_DOUBLE_EQ(lock->x(), lockX);
    EXPECT_TRUE(lock->visible());
    EXPECT_TRUE(effects.empty());
  }
}

}  // namespace
}  // namespace game
