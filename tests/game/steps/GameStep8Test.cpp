// The drive-through step on the real art: the run, the controls with one finger, two or a
// key, the bump and the restart, the finish and its gold, and a road a child can win.
#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "OpenStep.h"
#include "game/steps/GameStep8.h"
#include "game/webgame/common/DataVo.h"
#include "game/webgame/common/MusicController.h"
#include "game/webgame/common/ShareObjectManager.h"
#include "game/webgame/utils/KeyUtils.h"
#include "platform/settings/Settings.h"
#include "runtime/time/Clock.h"

namespace game {
namespace {

using runtime::Multitouch;
using runtime::Keyboard::DOWN;
using runtime::Keyboard::UP;

// The drive by its own rules: a bump starts the run over (`--drive-bumps restart`); the
// gentle bumps a small child meets have tests of their own below.
class GameStep8Test : public OpenStep<GameStep8> {
 protected:
  void SetUp() override {
    OpenStep::SetUp();
    platform::Settings::instance().driveBumps = "restart";
  }
  // Opens the step with car `car` and runs the intro out: the run has just begun.
  void startRun(int car = 1) {
    DataVo::petNo = car;
    open(8);
    waitForRun();
  }
  runtime::NodePtr fadeCover() const { return root->getChildByName("fadeCover"); }
  void waitForRun() {
    for (int i = 0; i < 200 && !step->running(); ++i) frames(1);
    ASSERT_TRUE(step->running());
  }
  runtime::NodePtr car() const { return find({"pet"}); }
  runtime::NodePtr road() const { return find({"road"}); }
  runtime::NodePtr control(const char* name) const { return find({name}); }
  void touchDown(int id, const char* name) { stage->pointerDown(id, middleOf(control(name))); }
  void touchUp(int id, runtime::Point at) { stage->pointerUp(id, at); }
  // Runs frames until the run ends by a bump or the finish, or `limit` frames pass.
  int runOut(int limit = 2000) {
    int n = 0;
    while (step->running() && n < limit) {
      frames(1);
      ++n;
    }
    return n;
  }
};

// Frame n of a run advances the advance + the speed-up × n while the road scrolls; the up control held
// from the start takes the car from 8.9 to -131 in 14 frames, where it stays.
TEST_F(GameStep8Test, TheRoadSpeedsUpAndHoldingUpReachesTheTopIn14Frames) {
  startRun();
  EXPECT_DOUBLE_EQ(car()->y(), GameStep8::tune().carStartY);
  touchDown(1, "up_ctrl");
  EXPECT_EQ(KeyUtils::getType(UP), KeyUtils::HELD);
  EXPECT_DOUBLE_EQ(control("up_ctrl")->alpha(), 1);
  double expectedRoad = GameStep8::tune().roadStart;
  for (int n = 1; n <= 20; ++n) {
    frames(1);
    expectedRoad += GameStep8::tune().advance + GameStep8::tune().speedUp * n;
    ASSERT_NEAR(road()->x(), expectedRoad, 1e-6) << "frame " << n;
    if (n == 13) {
      EXPECT_GT(car()->y(), GameStep8::upPos());
    }
    if (n >= 14) {
      EXPECT_DOUBLE_EQ(car()->y(), GameStep8::upPos()) << "frame " << n;
    }
  }
  EXPECT_DOUBLE_EQ(car()->x(), GameStep8::tune().carStartX) << "the road moves, not the car";
}

// The start light's sounds stand in the art's timeline (frame sounds); each plays through
// the sound controller as the intro arrives on its frame, on every run's intro.
TEST_F(GameStep8Test, TheStartLightPlaysItsFrameSounds) {
  DataVo::petNo = 1;
  open(8);
  auto intro = std::dynamic_pointer_cast<runtime::MovieClip>(find({"showMC"}));
  ASSERT_TRUE(intro);
  traces.clear();
  std::vector<std::pair<int, std::string>> heard;
  while (!step->running() && heard.size() < 10) {
    frames(1);
    for (const auto& l : traces)
      if (l.rfind("[audio] play ", 0) == 0) heard.emplace_back(intro->currentFrame(), l.substr(13));
    traces.clear();
  }
  const std::vector<std::pair<int, std::string>> light = {{8, "pop"}, {24, "pop"}, {40, "hyfx"}};
  EXPECT_EQ(std::vector(heard.begin(), heard.begin() + std::min<std::ptrdiff_t>(3, std::ssize(heard))), light);
}

// The engine hums from the run's first frame, louder as the car speeds up, within the
// volume chosen; a bump sounds and the engine stops with the run.
TEST_F(GameStep8Test, TheEngineHumsWithTheSpeedAndABumpSounds) {
  auto& music = MusicController::getInstance();
  music.setBgSoundVolume(0.6);
  startRun();
  const double idle = GameStep8::tune().engine.idle;
  EXPECT_NEAR(music.getSoundVolume("engine"), 0.6 * idle, 1e-9);
  frames(30);
  const double level = idle + (1 - idle) * step->speed() / GameStep8::tune().engine.fullSpeed;
  EXPECT_NEAR(music.getSoundVolume("engine"), 0.6 * level, 1e-9);
  EXPECT_GT(level, idle);
  EXPECT_FALSE(traced("[audio] play bump"));
  runOut();
  ASSERT_TRUE(traced("[drive] bump a1"));
  EXPECT_TRUE(traced("[audio] play bump"));
  EXPECT_FALSE(music.isActive("engine"));
}

// A finger put on a control before the run begins, during the start light or while the
// car glows after a bump, and held, steers from the run's first frame.
TEST_F(GameStep8Test, AControlHeldWhenTheRunBeginsSteersFromItsFirstFrame) {
  struct Case {
    int frame;    // of the step, when the finger goes down
    bool lights;  // the control answers at once (the white fade over it takes the touch)
  };
  for (const Case c : {Case{10, false}, Case{40, true}}) {
    SCOPED_TRACE("down at frame " + std::to_string(c.frame));
    DataVo::petNo = 1;
    open(8);
    frames(c.frame);  // the start light is on
    ASSERT_FALSE(step->running());
    stage->pointerDown(1, middleOf(control("up_ctrl")));
    EXPECT_EQ(control("up_ctrl")->alpha(), c.lights ? 1 : GameStep8::kRestAlpha);
    EXPECT_NE(KeyUtils::getType(UP), KeyUtils::HELD) << "the car waits for the run";
    waitForRun();
    frames(1);
    EXPECT_DOUBLE_EQ(car()->y(), GameStep8::tune().carStartY - GameStep8::tune().steer);
    EXPECT_DOUBLE_EQ(control("up_ctrl")->alpha(), 1);
    stage->pointerUp(1, middleOf(control("up_ctrl")));
    EXPECT_EQ(KeyUtils::getType(UP), KeyUtils::RELEASED);
  }

  runOut();
  ASSERT_TRUE(traced("[drive] bump"));
  frames(24);  // glowing
  touchDown(2, "down_ctrl");
  waitForRun();
  const double atStart = car()->y();
  frames(1);
  EXPECT_DOUBLE_EQ(car()->y(), atStart + GameStep8::tune().steer);
  stage->pointerUp(2, middleOf(control("down_ctrl")));
}

// How a finger leaves a control: each way ends that control's hold, and only that one.
TEST_F(GameStep8Test, EveryWayAFingerLeavesAControlEndsItsHold) {
  struct Case {
    const char* name;
    void (*leave)(runtime::Stage& stage, runtime::Point on, runtime::Point away);
  };
  const Case cases[] = {
      {"lifted on it", [](runtime::Stage& s, runtime::Point on, runtime::Point) { s.pointerUp(1, on); }},
      {"slid off, lifted elsewhere",
       [](runtime::Stage& s, runtime::Point, runtime::Point away) {
         s.pointerMove(1, away);
         s.pointerUp(1, away);
       }},
      {"taken by the system", [](runtime::Stage& s, runtime::Point, runtime::Point) { s.cancelTouch(1); }},
  };
  startRun();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const runtime::Point on = middleOf(control("down_ctrl")), away{500, 620};
    touchDown(2, "up_ctrl");  // another finger on the other control stays
    stage->pointerDown(1, on);
    frames(2);
    EXPECT_EQ(KeyUtils::getType(DOWN), KeyUtils::HELD);
    c.leave(*stage, on, away);
    EXPECT_EQ(KeyUtils::getType(DOWN), KeyUtils::RELEASED);
    EXPECT_DOUBLE_EQ(control("down_ctrl")->alpha(), GameStep8::kRestAlpha);
    EXPECT_EQ(KeyUtils::getType(UP), KeyUtils::HELD);
    stage->pointerUp(2, middleOf(control("up_ctrl")));
    EXPECT_EQ(KeyUtils::getType(UP), KeyUtils::RELEASED);
  }
  // A finger that began elsewhere and lifts on a control leaves its hold alone.
  touchDown(1, "up_ctrl");
  stage->pointerDown(3, {500, 620});
  stage->pointerUp(3, middleOf(control("up_ctrl")));
  EXPECT_EQ(KeyUtils::getType(UP), KeyUtils::HELD);
  // Going to the background cancels every touch: nothing stays held.
  stage->cancelTouches();
  EXPECT_EQ(KeyUtils::getType(UP), KeyUtils::RELEASED);
}

// Two fingers, one on each control, hold the car where it is; the arrow keys drive the
// same states as the controls.
TEST_F(GameStep8Test, BothControlsCancelOutAndTheArrowKeysSteerToo) {
  startRun();
  touchDown(1, "up_ctrl");
  touchDown(2, "down_ctrl");
  frames(8);
  EXPECT_DOUBLE_EQ(car()->y(), GameStep8::tune().carStartY);
  stage->pointerUp(1, middleOf(control("up_ctrl")));
  stage->pointerUp(2, middleOf(control("down_ctrl")));
  auto& app = runtime::Application::instance();
  app.keyDown(DOWN);
  EXPECT_DOUBLE_EQ(control("down_ctrl")->alpha(), 1);
  frames(3);
  EXPECT_DOUBLE_EQ(car()->y(), GameStep8::tune().carStartY + 3 * GameStep8::tune().steer);
  app.keyUp(DOWN);
  app.keyDown(UP);
  frames(1);
  app.keyUp(UP);
  frames(2);
  EXPECT_DOUBLE_EQ(car()->y(), GameStep8::tune().carStartY + 2 * GameStep8::tune().steer);
  EXPECT_EQ(KeyUtils::getType(UP), KeyUtils::RELEASED);
}

// A car left where it starts bumps into the first obstacle: it glows red, and after the
// glow and under a white fade the run starts over from the intro with everything reset.
TEST_F(GameStep8Test, ABumpGlowsFadesAndStartsTheRunOver) {
  startRun();
  touchDown(1, "down_ctrl");
  frames(1);
  stage->pointerUp(1, middleOf(control("down_ctrl")));  // a nudge: still in the middle lane
  runOut();
  ASSERT_TRUE(traced("[drive] bump a1"));
  EXPECT_FALSE(car()->filters().empty()) << "the red glow";
  auto intro = std::dynamic_pointer_cast<runtime::MovieClip>(find({"showMC"}));
  ASSERT_TRUE(intro);
  EXPECT_FALSE(intro->visible());
  touchDown(1, "up_ctrl");  // pressed while it glows: does not count
  EXPECT_EQ(KeyUtils::getType(UP), KeyUtils::RELEASED);
  stage->pointerUp(1, middleOf(control("up_ctrl")));
  const double roadAtBump = road()->x();
  frames(72);  // the glow swings 10, 0, 10, 0 over about 3.05 s
  EXPECT_DOUBLE_EQ(road()->x(), roadAtBump) << "the road waits while the car glows";
  EXPECT_FALSE(fadeCover());
  frames(2);
  EXPECT_TRUE(car()->filters().empty());
  EXPECT_TRUE(fadeCover()) << "the white fade";
  EXPECT_TRUE(intro->visible());
  EXPECT_LE(intro->currentFrame(), 3);
  EXPECT_DOUBLE_EQ(car()->x(), GameStep8::tune().carStartX);
  EXPECT_DOUBLE_EQ(car()->y(), GameStep8::tune().carStartY);
  EXPECT_DOUBLE_EQ(road()->x(), GameStep8::tune().roadStart);
  EXPECT_EQ(std::dynamic_pointer_cast<runtime::MovieClip>(find({"runProgress"}))->currentFrame(), 1);
  EXPECT_DOUBLE_EQ(step->speed(), 0);
  waitForRun();
  frames(1);
  EXPECT_NEAR(road()->x(), GameStep8::tune().roadStart + GameStep8::tune().advance + GameStep8::tune().speedUp, 1e-9)
      << "the speed starts again";
  EXPECT_TRUE(effects.empty());
}

// A child at the wheel: watches only the obstacle right in front of the car, answers a
// while after it comes into view, and then holds the arrow away from it all the way.
struct LateChild {
  int reactionFrames;
  int middleChoice;  // -1: up, 1: down, when the obstacle is dead ahead
  std::map<int, int> seenAt;
  int hold = 0;
};

// One frame of the child's thinking, from what is drawn: the obstacles' and the car's
// bounds on the stage. Holds finger 1 on up or finger 2 on down.
void think(LateChild& child, int frame, runtime::Stage& stage, const runtime::ClipPtr& main) {
  auto road = main->child<runtime::MovieClip>("road");
  auto car = main->getChildByName("pet");
  const runtime::Rect c = car->getBounds(&stage);
  if ((child.hold < 0 && car->y() <= GameStep8::upPos()) || (child.hold > 0 && car->y() >= GameStep8::downPos())) {
    stage.pointerUp(child.hold < 0 ? 1 : 2, {500, 620});
    child.hold = 0;
  }
  if (child.hold != 0) return;
  for (int n = 1; n <= GameStep8::tune().obstacles; ++n) {
    auto obstacle = road->getChildByName("a" + std::to_string(n));
    const runtime::Rect o = obstacle->getBounds(&stage);
    if (o.right() > 0 && !child.seenAt.count(n)) child.seenAt[n] = frame;
    if (o.left() >= c.right()) continue;  // passed
    // The nearest one still ahead or alongside is all the child looks at.
    const bool inTheWay = o.top() < c.bottom() && c.top() < o.bottom();
    if (child.seenAt.count(n) && frame - child.seenAt[n] >= child.reactionFrames && inTheWay) {
      // Away from it: off a limit, or to the side it is not on (by where each stands on the road).
      const double behind = o.bottom() - c.bottom();
      if (car->y() <= GameStep8::upPos()) child.hold = 1;
      else if (car->y() >= GameStep8::downPos()) child.hold = -1;
      else child.hold = std::abs(behind) < 30 ? child.middleChoice : (behind < 0 ? 1 : -1);
      const char* name = child.hold < 0 ? "up_ctrl" : "down_ctrl";
      const runtime::Rect b = main->getChildByName(name)->getBounds(&stage);
      stage.pointerDown(child.hold < 0 ? 1 : 2, {b.x + b.width / 2, b.y + b.height / 2});
    }
    return;
  }
}

// Every car gets through the road steered by a child who answers three quarters of a second late,
// whichever way round the first obstacle it goes; and the finish pays once.
TEST_F(GameStep8Test, AChildWhoAnswersLateStillReachesTheFinishInEveryCar) {
  for (int car = 1; car <= 6; ++car)
    for (int first : {-1, 1}) {
      SCOPED_TRACE("car " + std::to_string(car) + (first < 0 ? ", up first" : ", down first"));
      traces.clear();
      effects.clear();
      KeyUtils::clearForTest();
      startRun(car);
      LateChild child{18, first, {}, 0};  // three quarters of a second
      auto indicator = std::dynamic_pointer_cast<runtime::MovieClip>(find({"runProgress"}));
      auto miniCar = [&] { return indicator->getChildByName("car")->x(); };
      int frame = 0;
      while (step->running() && frame < 2000) {
        think(child, ++frame, *stage, root->mainClip());
        frames(1);
        if (frame == 1) {
          const double atStart = miniCar();
          indicator->gotoAndStop(1);
          EXPECT_DOUBLE_EQ(atStart, miniCar()) << "the indicator's car starts at its start";
        }
      }
      const double atFinish = miniCar();
      indicator->gotoAndStop(indicator->totalFrames());
      EXPECT_DOUBLE_EQ(atFinish, miniCar()) << "and reaches the flag with the car";
      if (child.hold) stage->pointerUp(child.hold < 0 ? 1 : 2, {500, 620});
      for (const auto& l : traces)
        EXPECT_EQ(l.find("[drive] bump"), std::string::npos)
            << l << " at frame " << frame << ", car y " << find({"pet"})->y();
      EXPECT_TRUE(traced("[drive] finish in ")) << frame << " frames";
      EXPECT_EQ(effects, std::vector<std::string>{"goldEffect"});
    }
}

TEST_F(GameStep8Test, ARunLeftAloneBumpsIntoTheMiddleOfTheRoadInEveryCar) {
  for (int car = 1; car <= 6; ++car) {
    SCOPED_TRACE("car " + std::to_string(car));
    traces.clear();
    startRun(car);
    runOut();
    EXPECT_TRUE(traced("[drive] bump a1"));
  }
}

// The finish within 60 whole seconds pays 100; later, 80. The time runs from the step's
// start across the restarts. A control held at the finish stays held in the registry.
TEST_F(GameStep8Test, TheFinishPaysByTheTimeSinceTheStepBegan) {
  for (int bumpsFirst : {0, 7}) {
    SCOPED_TRACE(std::to_string(bumpsFirst) + " bumps first");
    ShareObjectManager::getInstance().setShareData(SaveType::SCROE, 0);
    traces.clear();
    effects.clear();
    startRun();
    for (int i = 0; i < bumpsFirst; ++i) {
      runOut();
      waitForRun();
    }
    LateChild child{0, -1, {}, 0};
    int frame = 0;
    while (step->running() && frame < 2000) {
      think(child, ++frame, *stage, root->mainClip());
      frames(1);
    }
    ASSERT_TRUE(traced("[drive] finish in "));
    const int gold = bumpsFirst ? 80 : 100;
    EXPECT_EQ(ShareObjectManager::getInstance().gold(), gold);
    EXPECT_TRUE(traced(std::to_string(gold) + " gold"));
    EXPECT_TRUE(find({"btnNext"})->visible());
    if (child.hold == 0) touchDown(1, "up_ctrl");
    EXPECT_NE(KeyUtils::getType(UP), KeyUtils::HELD) << "the controls are dead";
    if (child.hold) {
      EXPECT_EQ(KeyUtils::getType(child.hold < 0 ? UP : DOWN), KeyUtils::HELD);
    }
    stage->cancelTouches();
  }
}

// A gentle bump: the car glows red and keeps driving, slowed to a share of its pace that
// comes back over two seconds, and eases into a lane that is free ahead, passing through
// the obstacle it bumped without bumping again; no restart, no fade.
TEST_F(GameStep8Test, AGentleBumpGlowsSlowsAndEasesTheCarIntoAFreeLane) {
  platform::Settings::instance().driveBumps = "gentle";
  startRun();
  int n = 0;
  while (!traced("[drive] bump a1") && n++ < 400) frames(1);
  ASSERT_TRUE(traced("[drive] bump a1"));
  EXPECT_TRUE(step->running());
  EXPECT_FALSE(car()->filters().empty()) << "the red glow";
  EXPECT_TRUE(traced("[audio] play bump"));
  const auto& bump = GameStep8::tune().bump;
  EXPECT_NEAR(step->pace(), bump.slowTo, 1e-9);
  const double road0 = road()->x();
  frames(1);
  EXPECT_NEAR(road()->x() - road0, (GameStep8::tune().advance + GameStep8::tune().speedUp) * step->pace(), 0.2)
      << "slowed, and going on from where it was";
  frames(static_cast<int>(bump.laneSeconds * 24) + 1);
  const double lane = car()->y();
  EXPECT_TRUE(lane == GameStep8::upPos() || lane == GameStep8::downPos()) << "in a free lane, at " << lane;
  frames(static_cast<int>(bump.recoverSeconds * 24));
  EXPECT_DOUBLE_EQ(step->pace(), 1);
  EXPECT_DOUBLE_EQ(car()->y(), lane);
  EXPECT_EQ(
      std::count_if(traces.begin(), traces.end(), [](const std::string& l) { return l.rfind("[drive] bump", 0) == 0; }),
      1)
      << "one bump, not one a frame";
  EXPECT_FALSE(fadeCover());
  EXPECT_EQ(std::count(traces.begin(), traces.end(), "[drive] go"), 1) << "no restart";
  frames(24 * 3);
  EXPECT_TRUE(car()->filters().empty()) << "the glow ends";
}

// A car no one steers reaches the finish in every car, bumping on from lane to lane, and
// is paid by its time.
TEST_F(GameStep8Test, ARunNoOneSteersReachesTheFinishInEveryCar) {
  platform::Settings::instance().driveBumps = "gentle";
  for (int car = 1; car <= 6; ++car) {
    SCOPED_TRACE("car " + std::to_string(car));
    traces.clear();
    effects.clear();
    ShareObjectManager::getInstance().setShareData(SaveType::SCROE, 0);
    const double opened = runtime::Clock::instance().now();
    startRun(car);
    const int frames = runOut(24 * 120);
    ASSERT_TRUE(traced("[drive] finish in ")) << frames << " frames";
    EXPECT_TRUE(traced("[drive] bump"));
    EXPECT_EQ(std::count(traces.begin(), traces.end(), "[drive] go"), 1);
    EXPECT_EQ(effects, std::vector<std::string>{"goldEffect"});
    int seconds = -1, gold = -1;
    for (const auto& l : traces)
      if (l.rfind("[drive] finish in ", 0) == 0) {
        std::istringstream words(l.substr(18));  // "25 s: 100 gold"
        std::string unit;
        words >> seconds >> unit >> gold;
      }
    EXPECT_EQ(seconds, static_cast<int>((runtime::Clock::instance().now() - opened) / 1000)) << "since the step began";
    EXPECT_EQ(gold, GameStep8::tune().gold.goldFor(seconds)) << seconds << " s";
    EXPECT_EQ(ShareObjectManager::getInstance().gold(), gold);
  }
}

// Leaving the step while the car glows: nothing restarts, the platform's touch mode is
// as it was before, and a second dispose changes nothing.
TEST_F(GameStep8Test, DisposedWhileGlowingNothingRestarts) {
  startRun();
  EXPECT_EQ(Multitouch::inputMode(), Multitouch::InputMode::TouchPoint);
  runOut();
  ASSERT_TRUE(traced("[drive] bump"));
  step->dispose();
  step->dispose();
  EXPECT_EQ(Multitouch::inputMode(), Multitouch::InputMode::None);
  EXPECT_TRUE(car()->filters().empty());
  const double roadAtBump = road()->x();
  traces.clear();
  frames(24 * 6);
  EXPECT_FALSE(traced("[drive] go"));
  EXPECT_FALSE(fadeCover());
  EXPECT_DOUBLE_EQ(road()->x(), roadAtBump) << "the road stands where the car bumped";
}

}  // namespace
}  // namespace game
