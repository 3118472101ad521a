#pragma once
#include <memory>
#include <optional>
#include <set>

#include "game/data/GameData.h"
#include "game/steps/NormalBaseGameStep.h"
#include "game/webgame/gameHelp/GlowHelp.h"
#include "runtime/input/Application.h"
#include "runtime/tween/Tween.h"

namespace game {

// Steering the clean car out along the road: it drives by itself, ever faster, and the
// up and down controls (or the arrow keys) move it across the lanes past the obstacles.
// A bump glows the car red, eases it into a free lane and slows it, and the run goes on
// (`--drive-bumps restart`: the run starts over after a white fade); the finish pays.
class GameStep8 : public NormalBaseGameStep {
 public:
  // The lanes, the road's start and end, the speed, the steering and the obstacles.
  static const DriveTunables& tune() { return GameData::get().drive; }
  static double upPos() { return -tune().lane; }
  static double downPos() { return tune().lane; }
  static constexpr int kGlowPulses = 2;
  static constexpr double kRestAlpha = 0.8;
  static constexpr unsigned UP_KEY = runtime::Keyboard::UP;
  static constexpr unsigned DOWN_KEY = runtime::Keyboard::DOWN;

  void play(const runtime::ClipPtr& main) override;
  void dispose() override;
  // By the drive tunables' gold tiers.
  int getGold() const override;

  // Prepares a run: indicator, intro, car, road and speed back at their start.
  void start();
  // Begins the run once the intro is over.
  void realStart();
  void up_down(runtime::Event& e);
  void up_up(runtime::Event& e);
  void down_down(runtime::Event& e);
  void down_up(runtime::Event& e);
  void hitEnd();
  void sucessEnd();

  double speed() const { return m_speed; }
  // The share of its pace the car keeps after a gentle bump (1 when none is recent).
  double pace() const;
  bool running() const { return m_running; }

 private:
  // What holds a control down: the touches that began on it, and its arrow key.
  struct Hold {
    std::set<int> touches;
    bool key = false;
    bool held() const { return key || !touches.empty(); }
  };
  void onEnterFrame(runtime::Event& e);
  void onIntroEnd();
  void onKeyDown(runtime::KeyboardEvent& e);
  void onKeyUp(runtime::KeyboardEvent& e);
  void showHold(Hold& hold, unsigned key, const runtime::NodePtr& control);
  void adoptHeldTouches();
  void attachBegins();
  void attachEnds();
  void detachBegins();
  void detachEnds();
  void stopRun();
  void restartAfterGlow();
  void gentleBump();
  // The lane's y nearest the car with no obstacle in it within the bump's clear stretch.
  double freeLane() const;
  void engineFollowsSpeed();
  void measureWidths();
  std::shared_ptr<runtime::EventDispatcher> application() const;
  std::shared_ptr<runtime::EventDispatcher> stageDispatcher() const;

  runtime::ClipPtr m_road;
  runtime::ClipPtr m_showMC;
  runtime::ClipPtr m_runProgress;
  runtime::NodePtr m_endMC;
  runtime::NodePtr m_upCtrl;
  runtime::NodePtr m_downCtrl;
  std::shared_ptr<GlowHelp> m_glow;
  runtime::TweenHandle m_laneEase;  // the car easing into a free lane after a gentle bump
  std::optional<double> m_bumpAt;   // clock time of the last gentle bump
  std::optional<runtime::MovieClip::HookId> m_introHook;
  std::optional<runtime::Multitouch::InputMode> m_modeBefore;
  Hold m_up, m_down;
  double m_speed = 0;
  double m_roadWidth = 0, m_carWidth = 0;
  bool m_running = false;
  bool m_finished = false;
};

}  // namespace game
