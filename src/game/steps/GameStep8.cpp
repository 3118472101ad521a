#include "game/steps/GameStep8.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/webgame/common/BusEventListener.h"
#include "game/webgame/common/MusicController.h"
#include "game/webgame/gameHelp/FadeScreenHelp.h"
#include "game/webgame/type/GameType.h"
#include "game/webgame/utils/KeyUtils.h"
#include "platform/settings/Settings.h"
#include "runtime/display/Stage.h"
#include "runtime/time/Clock.h"
#include "runtime/trace/Trace.h"

namespace game {

using runtime::Event;
using runtime::KeyboardEvent;
using runtime::Listener;
using runtime::TouchEvent;

namespace {

// An event that is not a touch falls back to id 0.
int touchId(const Event& e) {
  auto* t = e.as<TouchEvent>();
  return t ? t->touchPointID() : 0;
}

// The two ways every touch ends, heard at the stage wherever it began and ended: lifted
// (on a control, or elsewhere after sliding off), or taken by the system.
constexpr const char* kTouchEnds[] = {TouchEvent::TOUCH_END, TouchEvent::TOUCH_CANCEL};

}  // namespace

std::shared_ptr<runtime::EventDispatcher> GameStep8::stageDispatcher() const {
  auto* stage = m_pet ? m_pet->stage() : nullptr;
  return stage ? stage->shared_from_this() : nullptr;
}

std::shared_ptr<runtime::EventDispatcher> GameStep8::application() const {
  // The application lives for the whole run; the registry only needs its address.
  return {std::shared_ptr<void>(), &runtime::Application::instance()};
}

void GameStep8::play(const runtime::ClipPtr& main) {
  NormalBaseGameStep::play(main);
  m_road = main->child<runtime::MovieClip>("road");
  m_showMC = main->child<runtime::MovieClip>("showMC");
  m_runProgress = main->child<runtime::MovieClip>("runProgress");
  m_upCtrl = main->getChildByName("up_ctrl");
  m_downCtrl = main->getChildByName("down_ctrl");
  if (m_road) m_endMC = m_road->getChildByName("endMC");
  if (!m_pet || !m_road || !m_showMC || !m_runProgress || !m_upCtrl || !m_downCtrl || !m_endMC) {
    runtime::trace("[drive] the drive frame lacks a part; the road stays shut");
    return;
  }
  m_glow = std::make_shared<GlowHelp>();
  // A new visit: no finger is on a control yet, whatever the registry kept.
  showHold(m_up, UP_KEY, m_upCtrl);
  showHold(m_down, DOWN_KEY, m_downCtrl);
  // The controls hear their fingers from the first, through the start light and a glow
  // too, so a finger already down when a run begins steers from its first frame.
  m_modeBefore = runtime::Multitouch::inputMode();
  runtime::Multitouch::setInputMode(runtime::Multitouch::InputMode::TouchPoint);
  attachBegins();
  attachEnds();
  start();
}

void GameStep8::start() {
  m_runProgress->gotoAndStop(1);
  if (m_introHook) m_showMC->removeHook(*m_introHook);
  std::weak_ptr<GameStep8> weak = weakSelf(this);
  m_introHook = m_showMC->onFrame(m_showMC->totalFrames(), [weak] {
    if (auto self = weak.lock()) self->onIntroEnd();
  });
  m_showMC->setVisible(true);
  m_showMC->gotoAndPlay(1);
  m_pet->setX(tune().carStartX);
  m_pet->setY(tune().carStartY);
  m_road->setX(tune().roadStart);
  m_speed = 0;
  m_bumpAt.reset();
  // A run starts from the controls as the fingers and keys hold them now.
  showHold(m_up, UP_KEY, m_upCtrl);
  showHold(m_down, DOWN_KEY, m_downCtrl);
  measureWidths();
}

void GameStep8::onIntroEnd() {
  if (!m_showMC || m_running || m_finished) return;
  m_showMC->stop();
  m_showMC->setVisible(false);
  realStart();
}

void GameStep8::realStart() {
  m_running = true;
  m_eventMap.addListener(m_pet, Event::ENTER_FRAME, Listener::method(this, &GameStep8::onEnterFrame));
  // What the fingers and keys hold now steers from this first frame.
  adoptHeldTouches();
  showHold(m_up, UP_KEY, m_upCtrl);
  showHold(m_down, DOWN_KEY, m_downCtrl);
  MusicController::getInstance().playSound(MusicNameDefined::ENGINE, MusicController::kEndless);
  engineFollowsSpeed();
  runtime::trace("[drive] go");
}

void GameStep8::attachBegins() {
  m_eventMap.addListener(m_upCtrl, TouchEvent::TOUCH_BEGIN, Listener::method(this, &GameStep8::up_down));
  m_eventMap.addListener(m_downCtrl, TouchEvent::TOUCH_BEGIN, Listener::method(this, &GameStep8::down_down));
  m_eventMap.addListener(application(), KeyboardEvent::KEY_DOWN, Listener::method(this, &GameStep8::onKeyDown));
}

// A finger that went down over a control where the control could not hear it (under the
// white fade of the step's start or of a restart) holds it as well once the run begins.
void GameStep8::adoptHeldTouches() {
  auto* stage = m_pet->stage();
  if (!stage) return;
  for (int id : stage->touchesDown()) {
    const auto at = stage->touchAt(id);
    if (!at) continue;
    if (m_upCtrl->hitTestPoint(at->x, at->y, true)) m_up.touches.insert(id);
    else if (m_downCtrl->hitTestPoint(at->x, at->y, true)) m_down.touches.insert(id);
  }
}

void GameStep8::attachEnds() {
  for (const char* type : kTouchEnds) {
    m_eventMap.addListener(stageDispatcher(), type, Listener::method(this, &GameStep8::up_up));
    m_eventMap.addListener(stageDispatcher(), type, Listener::method(this, &GameStep8::down_up));
  }
  m_eventMap.addListener(application(), KeyboardEvent::KEY_UP, Listener::method(this, &GameStep8::onKeyUp));
}

void GameStep8::detachBegins() {
  m_eventMap.removeListener(m_upCtrl, TouchEvent::TOUCH_BEGIN, Listener::method(this, &GameStep8::up_down));
  m_eventMap.removeListener(m_downCtrl, TouchEvent::TOUCH_BEGIN, Listener::method(this, &GameStep8::down_down));
  m_eventMap.removeListener(application(), KeyboardEvent::KEY_DOWN, Listener::method(this, &GameStep8::onKeyDown));
}

void GameStep8::detachEnds() {
  for (const char* type : kTouchEnds) {
    m_eventMap.removeListener(stageDispatcher(), type, Listener::method(this, &GameStep8::up_up));
    m_eventMap.removeListener(stageDispatcher(), type, Listener::method(this, &GameStep8::down_up));
  }
  m_eventMap.removeListener(application(), KeyboardEvent::KEY_UP, Listener::method(this, &GameStep8::onKeyUp));
}

// A control lights while a finger or its key holds it. The registry, which steers, takes a
// hold only while a run goes (the run takes those already held when it begins) and a
// release always, so a press before a run or during a glow waits for the run.
void GameStep8::showHold(Hold& hold, unsigned key, const runtime::NodePtr& control) {
  const bool held = hold.held();
  if (!held) KeyUtils::setKeyType(key, KeyUtils::RELEASED);
  else if (m_running) KeyUtils::setKeyType(key, KeyUtils::HELD);
  if (control) control->setAlpha(held ? 1.0 : kRestAlpha);
}

void GameStep8::up_down(Event& e) {
  // Fingers are kept by id, so lifting one of two on the same control removes just that one.
  m_up.touches.insert(touchId(e));
  showHold(m_up, UP_KEY, m_upCtrl);
}

void GameStep8::up_up(Event& e) {
  m_up.touches.erase(touchId(e));
  showHold(m_up, UP_KEY, m_upCtrl);
}

void GameStep8::down_down(Event& e) {
  m_down.touches.insert(touchId(e));
  showHold(m_down, DOWN_KEY, m_downCtrl);
}

void GameStep8::down_up(Event& e) {
  m_down.touches.erase(touchId(e));
  showHold(m_down, DOWN_KEY, m_downCtrl);
}

void GameStep8::onKeyDown(KeyboardEvent& e) {
  if (e.keyCode() == UP_KEY) {
    // The key has its own flag beside the touches, so releasing it does not forget a finger on the
    // control.
    m_up.key = true;
    showHold(m_up, UP_KEY, m_upCtrl);
  } else if (e.keyCode() == DOWN_KEY) {
    m_down.key = true;
    showHold(m_down, DOWN_KEY, m_downCtrl);
  }
}

void GameStep8::onKeyUp(KeyboardEvent& e) {
  if (e.keyCode() == UP_KEY) {
    m_up.key = false;
    showHold(m_up, UP_KEY, m_upCtrl);
  } else if (e.keyCode() == DOWN_KEY) {
    m_down.key = false;
    showHold(m_down, DOWN_KEY, m_downCtrl);
  }
}

// Widths as the parents measure them; they hold for a whole run.
void GameStep8::measureWidths() {
  m_roadWidth = m_road->getBounds(m_road->parent()).width;
  m_carWidth = m_pet->getBounds(m_pet->parent()).width;
}

void GameStep8::onEnterFrame(Event&) {
  if (!m_running) return;
  m_speed += tune().speedUp;
  engineFollowsSpeed();
  const double advance = (tune().advance + m_speed) * pace();
  // Easing into a free lane after a gentle bump, the car neither bumps nor steers.
  const bool easing = m_laneEase.active();
  auto* space = m_pet->parent();
  auto carOnStage = [&] { return space ? space->localToGlobal({m_pet->x(), m_pet->y()}) : runtime::Point{}; };
  // The road scrolls under the car until it reaches its end; then the car drives on.
  if (carOnStage().x > tune().screenLimit && m_road->x() <= 0) {
    m_pet->setX(m_pet->x() - advance);
  } else if (m_road->x() >= tune().roadEnd) {
    m_pet->setX(m_pet->x() - advance);
  } else {
    m_road->setX(std::min(m_road->x() + advance, tune().roadEnd));
  }

  const double x = m_road->globalToLocal(carOnStage()).x;
  const double share = (m_roadWidth - x - m_carWidth / 2) / (m_roadWidth - m_carWidth);
  const int frame = std::clamp(static_cast<int>(std::floor(share * 100)), 1, m_runProgress->totalFrames());
  m_runProgress->gotoAndStop(frame);

  if (m_pet->hitTestObject(*m_endMC)) {
    sucessEnd();
    return;
  }
  for (int n = 1; n <= tune().obstacles && !easing; ++n) {
    auto obstacle = m_road->getChildByName("a" + std::to_string(n));
    if (obstacle && m_pet->hitTestObject(*obstacle)) {
      runtime::trace("[drive] bump a" + std::to_string(n));
      hitEnd();
      break;
    }
  }
  if (easing || m_laneEase.active()) return;
  // Both held cancel out, except at a limit.
  if (KeyUtils::getType(DOWN_KEY) == KeyUtils::HELD) m_pet->setY(std::min(downPos(), m_pet->y() + tune().steer));
  if (KeyUtils::getType(UP_KEY) == KeyUtils::HELD) m_pet->setY(std::max(upPos(), m_pet->y() - tune().steer));
}

void GameStep8::engineFollowsSpeed() {
  auto& music = MusicController::getInstance();
  const auto& engine = tune().engine;
  const double level =
      (engine.idle + (1 - engine.idle) * std::clamp(m_speed / engine.fullSpeed, 0.0, 1.0)) * (m_running ? pace() : 1);
  music.setSoundVolume(MusicNameDefined::ENGINE, music.soundVolume() * level);
}

void GameStep8::stopRun() {
  MusicController::getInstance().stopSound(MusicNameDefined::ENGINE);
  m_running = false;
  m_eventMap.removeListener(m_pet, Event::ENTER_FRAME, Listener::method(this, &GameStep8::onEnterFrame));
}

void GameStep8::hitEnd() {
  MusicController::getInstance().playSound(MusicNameDefined::BUMP, 1);
  if (platform::Settings::instance().driveBumps == "restart") restartAfterGlow();
  else gentleBump();
}

double GameStep8::pace() const {
  if (!m_bumpAt) return 1;
  const auto& bump = tune().bump;
  const double since = (runtime::Clock::instance().now() - *m_bumpAt) / 1000.0;
  const double back = bump.recoverSeconds > 0 ? std::clamp(since / bump.recoverSeconds, 0.0, 1.0) : 1.0;
  return bump.slowTo + (1 - bump.slowTo) * back;
}

// For small children a bump never undoes the run: the car glows, slows and slides into a
// lane that is free ahead, and drives on from where it was.
void GameStep8::gentleBump() {
  m_glow->glow(m_pet, kGlowPulses, [] {});  // with a callback, the glow comes off at its end
  m_speed = 0;
  m_bumpAt = runtime::Clock::instance().now();
  runtime::TweenOptions ease;
  ease.ease = runtime::easing::quadOut;
  m_laneEase = runtime::Tweens::to(m_pet, tune().bump.laneSeconds, {{runtime::TweenProp::Y, freeLane()}}, ease);
}

double GameStep8::freeLane() const {
  auto* stage = m_pet->stage();
  const double lanes[] = {upPos(), tune().carStartY, downPos()};
  if (!stage) return tune().carStartY;
  const runtime::Rect car = m_pet->getBounds(stage);
  // Road units to stage units (the road is not scaled against the stage, as drawn).
  const double scale =
      m_road->parent() ? m_road->parent()->localToGlobal({1, 0}).x - m_road->parent()->localToGlobal({0, 0}).x : 1;
  double best = lanes[1];
  int bestBlocked = tune().obstacles + 1;
  double bestMove = 0;
  for (double lane : lanes) {
    const double dy = (lane - m_pet->y()) * scale;
    // The car in that lane, stretched over the road ahead of it (the road comes from the left).
    runtime::Rect way{car.x - tune().bump.clearAhead * scale, car.y + dy, car.width + tune().bump.clearAhead * scale,
                      car.height};
    int blocked = 0;
    for (int n = 1; n <= tune().obstacles; ++n)
      if (auto o = m_road->getChildByName("a" + std::to_string(n)); o && o->getBounds(stage).intersects(way)) ++blocked;
    const double move = std::abs(lane - m_pet->y());
    if (blocked < bestBlocked || (blocked == bestBlocked && move < bestMove)) {
      best = lane;
      bestBlocked = blocked;
      bestMove = move;
    }
  }
  return best;
}

void GameStep8::restartAfterGlow() {
  stopRun();
  // A control pressed while the car glows steers once the new run begins.
  std::weak_ptr<GameStep8> weak = weakSelf(this);
  m_glow->glow(m_pet, kGlowPulses, [weak] {
    auto self = weak.lock();
    if (!self) return;
    self->start();
    FadeScreenHelp().start();
  });
}

void GameStep8::sucessEnd() {
  m_laneEase.kill();
  stopRun();
  m_finished = true;
  detachBegins();
  detachEnds();
  setCostTime(elapsedSeconds());
  API::eventListener().send(GameType::EFFECT, EffectType::ADD_GOLD);
  const int gold = getGold();
  setScroe(gold);
  showNext();
  runtime::trace("[drive] finish in " + std::to_string(costTime()) + " s: " + std::to_string(gold) + " gold");
}

int GameStep8::getGold() const { return tune().gold.goldFor(costTime()); }

void GameStep8::dispose() {
  NormalBaseGameStep::dispose();
  if (m_running) stopRun();
  m_laneEase.kill();
  if (m_showMC && m_introHook) m_showMC->removeHook(*m_introHook);
  m_introHook.reset();
  if (m_glow) m_glow->dispose();
  if (m_modeBefore) runtime::Multitouch::setInputMode(*m_modeBefore);
  m_modeBefore.reset();
}

}  // namespace game
