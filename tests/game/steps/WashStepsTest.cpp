// The foam, rinse and drying steps on a small car of a test's own.
#include <algorithm>
#include <functional>

#include "WashFixture.h"
#include "game/steps/FoamStep.h"
#include "game/steps/GameStep4.h"
#include "game/steps/RinseStep.h"

namespace game {
namespace {

using WashSteps = WashFixture;

// Boxes in a row along the car, 50 apart; the finger visits them one a frame.
TEST_F(WashSteps, FoamStepsCompleteAtEightTenthsOfTheBoxesOnTheirCounter) {
  struct Case {
    bool front;
    int boxes;
    int completesAtBox;  // 0: in the first frame of the press, on the foam area
  };
  for (Case c : {Case{false, 10, 3}, Case{true, 10, 4}, Case{false, 0, 0}, Case{true, 1, 0}}) {
    SCOPED_TRACE(std::string(c.front ? "GameStep5" : "GameStep2") + " with " + std::to_string(c.boxes));
    SetUp();
    for (int i = 0; i < c.boxes; ++i) box(c.front ? head : pet, 5 + 40 * i, 80);
    tool<Sponge>("Sponge", "sponge");
    std::shared_ptr<FoamStep> step;
    if (c.front) step = std::make_shared<GameStep5>();
    else step = std::make_shared<GameStep2>();
    step->play(main);
    EXPECT_EQ(step->requiredCount(), static_cast<int>(0.8 * c.boxes));
    press(at(25, 100));
    frames(1);
    int box = 1;
    while (!step->ended() && box < c.boxes) {
      move(at(25 + 40 * box, 100));
      frames(1);
      ++box;
    }
    EXPECT_TRUE(step->ended());
    EXPECT_EQ(c.completesAtBox ? box : 0, c.completesAtBox);
    EXPECT_TRUE(next->visible());
    // Rubbing on makes more foam, but pays and celebrates only once.
    const int gold = storedGold();
    const std::size_t foam = bubbles();
    move(at(300, 150));
    frames(5);
    EXPECT_EQ(storedGold(), gold);
    EXPECT_EQ(effects, std::vector<std::string>{"goldEffect"});
    release();
    press(at(300, 150));
    frames(3);
    EXPECT_EQ(bubbles(), foam + 3);  // one a frame where the finger rests
    step->dispose();
    TearDown();
  }
}

TEST_F(WashSteps, BoxesCountOnePerFrameOnOrOffTheFoamAreaAndTheBarShowsWithTheFirstFoam) {
  pet->getChildByName("gr")->setScaleX(0.25);  // the foam area now ends at car x 100
  box(pet, 200, 80);
  box(pet, 210, 90);  // overlapping the first
  box(pet, 300, 80);
  for (int i = 0; i < 7; ++i) box(pet, 5 + 45 * i, 150);  // ten boxes: eight on the counter to go
  tool<Sponge>("Sponge", "sponge");
  auto step = std::make_shared<GameStep2>();
  step->play(main);
  auto bar = main->child<ProgressBar>("progressBar");
  press(at(230, 110));  // over both overlapping boxes, off the foam
  frames(1);
  EXPECT_EQ(step->boxCounter(), 3);
  EXPECT_EQ(bubbles(), 0u);
  EXPECT_FALSE(bar->visible());
  frames(1);
  EXPECT_EQ(step->boxCounter(), 6);
  EXPECT_EQ(step->boxesLeft(), 8u);
  move(at(50, 110));
  frames(1);
  EXPECT_EQ(bubbles(), 1u);
  EXPECT_TRUE(bar->visible());
  step->dispose();
}

// Each step is finished in its first pressed frame after exactly so many whole seconds.
TEST_F(WashSteps, GoldByTheWholeSecondsAtEachTiersLimits) {
  using Make = std::function<std::shared_ptr<WashStep>()>;
  struct Case {
    const char* name;
    Make make;
    const char* tool;
    int top, middle;
  };
  const Case cases[] = {
      {"GameStep2", [] { return std::make_shared<GameStep2>(); }, "Sponge", 40, 60},
      {"GameStep3", [] { return std::make_shared<GameStep3>(); }, "Shower", 12, 18},
      {"GameStep4", [] { return std::make_shared<GameStep4>(); }, "Towel", 8, 12},
      {"GameStep5", [] { return std::make_shared<GameStep5>(); }, "Sponge", 18, 27},
      {"GameStep6", [] { return std::make_shared<GameStep6>(); }, "Shower", 6, 9},
  };
  for (const Case& c : cases)
    for (auto [seconds, gold] : {std::pair{c.top, 200}, {c.top + 1, 100}, {c.middle, 100}, {c.middle + 1, 80}}) {
      SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(seconds) + " s");
      SetUp();
      // Enough other things in the layer that a rinse lays no foam: nothing to rinse.
      for (int i = 0; i < 61; ++i) layer->addChild(std::make_shared<runtime::Shape>());
      std::string name = c.tool;
      name[0] = static_cast<char>(name[0] - 'A' + 'a');
      main->addChild([&]() -> runtime::NodePtr {
        auto t = runtime::ClipLibrary::instance().createClip(c.tool);
        t->setName(name);
        return t;
      }());
      auto step = c.make();
      step->play(main);
      frames(24 * seconds);
      press(at(200, 100));
      frames(1);
      EXPECT_TRUE(step->ended());
      EXPECT_EQ(storedGold(), gold);
      step->dispose();
      TearDown();
    }
}

TEST_F(WashSteps, RinseLaysFoamFromTheLayoutOnlyWhenTheLayerHoldsTooLittle) {
  struct Case {
    bool front;
    int car;
    int before;
    std::size_t after;
  };
  for (Case c : {Case{false, 2, 0, 198}, Case{false, 2, 44, 242}, Case{false, 2, 45, 45}, Case{false, 5, 65, 363},
                 Case{true, 3, 34, 191}, Case{true, 6, 35, 35}}) {
    SCOPED_TRACE(std::to_string(c.car) + (c.front ? " front, " : " side, ") + std::to_string(c.before));
    SetUp();
    DataVo::petNo = c.car;
    for (int i = 0; i < c.before; ++i) {
      auto b = runtime::ClipLibrary::instance().createClip("Bubble");
      b->setX(-100);  // never under the spray
      layer->addChild(b);
    }
    tool<Shower>("Shower", "shower");
    std::shared_ptr<RinseStep> step;
    if (c.front) step = std::make_shared<GameStep6>();
    else step = std::make_shared<GameStep3>();
    step->play(main);
    EXPECT_EQ(bubbles(), c.after);
    EXPECT_EQ(step->bubblesLeft(), c.after);
    EXPECT_EQ(main->child<ProgressBar>("progressBar")->total(), static_cast<int>(c.after) * 10);
    if (c.before == 0) {
      // Distinct layout points: 198 bubbles at 198 different places.
      std::vector<std::pair<double, double>> spots;
      for (auto& b : *layer->children()) spots.emplace_back(b->x(), b->y());
      std::sort(spots.begin(), spots.end());
      EXPECT_EQ(std::unique(spots.begin(), spots.end()), spots.end());
    }
    step->dispose();
    TearDown();
  }
}

// With the bubbles' full fade (`--bubble-fade full`).
TEST_F(WashSteps, FullSprayFadesABubbleInTenTicksWetsStainsStartsDripsAndEndsAtOneBubbleLeft) {
  platform::Settings::instance().bubbleFade = "full";
  // Under the spray: 100 below the nozzle. The finger stays at car (200, 0).
  const runtime::Point under = at(200, 100);
  auto add = [&](runtime::Point p) {
    auto b = runtime::ClipLibrary::instance().createClip("Bubble");
    b->setX(p.x);
    b->setY(p.y);
    layer->addChild(b);
    return std::dynamic_pointer_cast<Bubble>(b);
  };
  std::vector<std::shared_ptr<Bubble>> far;
  for (int i = 0; i < 60; ++i) far.push_back(add({10, 600}));  // enough foam: no layout fill
  auto sprayed = add(under);
  sprayed->setAlpha(0.3);  // the rinse starts every bubble at full opacity
  auto stain = mark<Waterstain>(pet, "Waterstain", 200, 100);
  auto drip = mark<Drip>(pet, "Drip", 205, 90);
  auto dry = mark<Waterstain>(pet, "Waterstain", 380, 20);  // not under the spray
  tool<Shower>("Shower", "shower");
  auto step = std::make_shared<GameStep3>();
  step->play(main);
  EXPECT_EQ(sprayed->alpha(), 1);
  EXPECT_EQ(stain->alpha(), 0);
  auto running = stain->child<runtime::MovieClip>("a")->child<runtime::MovieClip>("a");
  press(at(200, 0));
  frames(9);
  EXPECT_EQ(sprayed->washTime, 0);  // spray not full yet
  EXPECT_EQ(drip->alpha(), 0);
  frames(1);
  EXPECT_EQ(sprayed->washTime, 1);
  EXPECT_NEAR(sprayed->alpha(), 0.9, 1e-9);
  EXPECT_NEAR(stain->alpha(), 0.1, 1e-9);
  EXPECT_TRUE(running->isPlaying());
  EXPECT_EQ(drip->alpha(), 1);
  EXPECT_TRUE(drip->isPlaying());
  frames(1);
  EXPECT_NEAR(sprayed->alpha(), 0.8, 1e-9);
  const int runningFrame = running->currentFrame();
  frames(7);
  EXPECT_EQ(sprayed->washTime, 9);
  EXPECT_EQ(sprayed->parent(), layer.get());
  EXPECT_EQ(running->currentFrame(), (runningFrame + 7 - 1) % running->totalFrames() + 1);  // started once
  frames(1);
  EXPECT_FALSE(sprayed->parent());  // the tenth tick takes it away
  EXPECT_EQ(stain->alpha(), 1);
  frames(5);
  EXPECT_EQ(stain->alpha(), 1);  // done: stays fully visible
  EXPECT_EQ(dry->alpha(), 0);
  EXPECT_FALSE(step->ended());  // 60 far bubbles left
  EXPECT_EQ(main->child<ProgressBar>("progressBar")->value(), 10);
  for (std::size_t i = 0; i + 1 < far.size(); ++i) far[i]->removeFromParent();
  step->dispose();

  // A step that starts with one bubble in its list ends at the first pressed frame.
  auto again = std::make_shared<GameStep3>();
  for (int i = 0; i < 60; ++i) layer->addChild(std::make_shared<runtime::Shape>());
  again->play(main);
  EXPECT_EQ(again->bubblesLeft(), 1u);
  release();
  press(at(200, 0));
  frames(1);
  EXPECT_TRUE(again->ended());
  again->dispose();
}

// A bubble the spray has not yet taken away stays clearly seen in both rinses, so a car
// with foam left never looks clean; the full fade takes it down to a tenth.
TEST_F(WashSteps, ABubbleThatStillCountsStaysClearlySeen) {
  struct Case {
    const char* step;
    const char* fade;
    double atNinthTick;
  };
  for (const Case c :
       {Case{"GameStep3", "visible", 0.55}, Case{"GameStep6", "visible", 0.55}, Case{"GameStep6", "full", 0.1}}) {
    SCOPED_TRACE(std::string(c.step) + ", " + c.fade);
    SetUp();
    platform::Settings::instance().bubbleFade = c.fade;
    for (int i = 0; i < 60; ++i) layer->addChild(runtime::ClipLibrary::instance().createClip("Bubble"));  // far off
    auto sprayed = std::dynamic_pointer_cast<Bubble>(runtime::ClipLibrary::instance().createClip("Bubble"));
    sprayed->setX(at(200, 100).x);
    sprayed->setY(at(200, 100).y);
    layer->addChild(sprayed);
    tool<Shower>("Shower", "shower");
    std::shared_ptr<RinseStep> step = std::string(c.step) == "GameStep3"
                                          ? std::shared_ptr<RinseStep>(std::make_shared<GameStep3>())
                                          : std::make_shared<GameStep6>();
    step->play(main);
    press(at(200, 0));
    frames(10 + 8);  // the spray comes full, then nine ticks
    EXPECT_EQ(sprayed->washTime, 9);
    EXPECT_NEAR(sprayed->alpha(), c.atNinthTick, 1e-9);
    frames(1);
    EXPECT_FALSE(sprayed->parent()) << "the tenth tick still takes it away";
    release();
    step->dispose();
    TearDown();
  }
}

TEST_F(WashSteps, TowelDriesStainsUnderItsPadAndWipesDripsWithAnyPart) {
  struct Case {
    int stains;
    int total;
    int framesToDry;
  };
  // Stains 90 apart in two rows of five: the pad covers one, the towel its neighbours too.
  auto spot = [](int i) {
    const int column = i % 5, row = i / 5;
    return runtime::Point{40 + column * 90.0, 40 + row * 140.0};
  };
  for (Case c : {Case{1, 9, 5}, Case{10, 95, 48}, Case{0, 0, 1}}) {
    SCOPED_TRACE(c.stains);
    SetUp();
    std::vector<std::shared_ptr<Waterstain>> stains;
    for (int i = 0; i < c.stains; ++i) stains.push_back(mark<Waterstain>(pet, "Waterstain", spot(i).x, spot(i).y));
    auto drip = mark<Drip>(pet, "Drip", spot(0).x + 70, spot(0).y);
    tool<Towel>("Towel", "towel");
    auto step = std::make_shared<GameStep4>();
    step->play(main);
    auto bar = main->child<ProgressBar>("progressBar");
    EXPECT_EQ(bar->total(), c.total);
    for (auto& s : stains) EXPECT_EQ(s->alpha(), 1);
    press(at(spot(0).x, spot(0).y));
    int n = 0;
    while (!step->ended() && n < 200) {
      const runtime::Point p = spot(n / 5);  // on to the next stain once one is dry
      move(at(p.x, p.y));
      frames(1);
      ++n;
      if (n == 1) {
        EXPECT_FALSE(drip->parent()) << "the towel's edge wipes the drip";
      }
      if (n == 4 && c.stains > 1) {
        EXPECT_EQ(stains[1]->alpha(), 1) << "under the towel, not under its pad";
      }
    }
    EXPECT_TRUE(step->ended());
    EXPECT_EQ(n, c.framesToDry);
    if (c.stains) {
      EXPECT_EQ(stains[0]->alpha(), 0);
    }
    if (c.stains == 10) {
      EXPECT_GT(stains[9]->alpha(), 0);  // the last one still a little wet
    }
    step->dispose();
    TearDown();
  }
}

// The towel rubs with its sound in the very frame a pressed finger brings it onto the car,
// and stays silent off the car.
TEST_F(WashSteps, TheTowelSoundsInItsFirstRubbingFrameOverTheCar) {
  auto towel = tool<Towel>("Towel", "towel");
  auto step = std::make_shared<GameStep4>();
  step->play(main);
  auto rubs = [this] { return std::count(traces.begin(), traces.end(), "gop this"); };
  press({40, 200});  // beside the car
  for (double x : {50.0, 60.0, 70.0}) {
    move({x, 200});
    frames(1);
  }
  EXPECT_EQ(rubs(), 0);
  move(at(50, 100));
  frames(1);
  EXPECT_EQ(rubs(), 1);
  EXPECT_TRUE(MusicController::getInstance().isActive("towel"));
  release();
  step->dispose();
}

TEST_F(WashSteps, AnIdleToolWigglesAfterFourSecondsUntilTheFirstPress) {
  auto sponge = tool<Sponge>("Sponge", "sponge");
  auto step = std::make_shared<GameStep2>();
  step->play(main);
  auto turned = [&](int n) {
    bool any = false;
    for (int i = 0; i < n; ++i) {
      frames(1);
      any = any || sponge->rotation() != 0;
    }
    return any;
  };
  EXPECT_FALSE(turned(24 * 4 - 2));  // still for the first four seconds
  EXPECT_TRUE(turned(24));
  EXPECT_EQ(sponge->rotation(), 0);  // upright again after the wiggle
  EXPECT_TRUE(turned(24 * 4));       // and again, while nobody presses
  press(at(390, 190));
  EXPECT_EQ(sponge->rotation(), 0);
  release();
  EXPECT_FALSE(turned(24 * 12));  // the first press ends the hint for good
  step->dispose();
}

}  // namespace
}  // namespace game
