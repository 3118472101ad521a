/*
 * Leads the player through the areas of the detail view, one sub-part at a time. startPart()
 * replaces the running part and listens to it: each CHANGE moves the shared progress bar by one,
 * and COMPLETE leads to the next area or, on the last frame, to the payout. Between areas a timer
 * may hold the finished part at rest while a sparkle plays. The frame of m_innerMC is the area
 * number, so the frame and the part have to change together.
 */
#include "game/steps/GameStep7.h"

#include <string>

#include "game/webgame/common/BusEventListener.h"
#include "game/webgame/common/DataVo.h"
#include "game/webgame/common/MusicController.h"
#include "game/webgame/type/GameType.h"
#include "platform/settings/Settings.h"
#include "runtime/clips/ClipLibrary.h"
#include "runtime/time/Clock.h"
#include "runtime/time/Timer.h"
#include "runtime/trace/Trace.h"

namespace game {

using runtime::Event;
using runtime::Listener;

void GameStep7::play(const runtime::ClipPtr& main) {
  NormalBaseGameStep::play(main);
  // Area k uses entry k - 1, so the order here has to match the frames.
  m_partKinds = {[] { return std::make_shared<GameStep7_1>(); }, [] { return std::make_shared<GameStep7_2>(); },
                 [] { return std::make_shared<GameStep7_3>(); }};
  m_petHeader = main->child<runtime::MovieClip>("petHeader");
  if (m_petHeader) {
    m_petHeader->gotoAndStop(DataVo::petNo);
    m_innerMC = m_petHeader->child<runtime::MovieClip>("innerMC");
  }
  if (!m_innerMC) {
    runtime::trace("[hand] the detail view has no areas");
    return;
  }
  m_innerMC->gotoAndStop(1);
  // One bar spans all areas: 8 rubs an area make a total of 24.
  if (m_progressBar) m_progressBar->setTotal(GameStep7_1::tune().rubs * kAreas);
  startPart(1);
}

void GameStep7::startPart(int area) {
  // The old part goes first, so its listeners and its hold on the pointer are gone before the
  // frame changes and the next part takes the new "hands".
  dropPart();
  m_innerMC->gotoAndStop(area);
  m_current = m_partKinds[static_cast<std::size_t>(area - 1)]();
  m_eventMap.addListener(m_current, Event::CHANGE, Listener::method(this, &GameStep7::onChange));
  m_eventMap.addListener(m_current, Event::COMPLETE, Listener::method(this, &GameStep7::onComplete));
  m_current->play(m_innerMC);
}

void GameStep7::dropPart() {
  if (!m_current) return;
  m_eventMap.removeListener(m_current, Event::CHANGE, Listener::method(this, &GameStep7::onChange));
  m_eventMap.removeListener(m_current, Event::COMPLETE, Listener::method(this, &GameStep7::onComplete));
  m_current->dispose();
  m_current.reset();
}

void GameStep7::onChange(Event&) {
  showProgessBar();
  if (m_progressBar) m_progressBar->setValue(m_progressBar->value() + 1);
}

namespace {
bool shines() { return platform::Settings::instance().handShine != "off"; }
}  // namespace

void GameStep7::onComplete(Event&) {
  const int area = m_innerMC->currentFrame();
  // Any frame before the last has another area after it.
  if (area < m_innerMC->totalFrames()) {
    runtime::trace("[hand] area " + std::to_string(area) + " clean");
    if (!shines()) {
      startPart(area + 1);
      return;
    }
    // A small child sees the detail clean, shining, before the next: the area rests (a held
    // rub goes on into the next), and the moment is the game's, not counted in the time.
    shine();
    m_current->setResting(true);
    // The timer holds the step only weakly, so it neither keeps a discarded step alive nor calls
    // into one.
    std::weak_ptr<GameStep7> weak = weakSelf(this);
    m_shineTimer = runtime::setTimeout(
        [weak, area] {
          if (auto self = weak.lock()) self->onShineOver(area + 1);
        },
        GameStep7_1::tune().shineSeconds * 1000);
    return;
  }
  if (m_runEnd) return;  // rubs after the end still count, but pay once
  if (shines()) shine();
  // The flag is shared by all areas and outlives them, so it is cleared by hand.
  GameStep7_1::isMouseDown = false;
  showNext();
  API::eventListener().send(GameType::EFFECT, EffectType::ADD_GOLD);
  const int gold = getGold();
  setScroe(gold);
  runtime::trace("[hand] all clean in " + std::to_string(costTime()) + " s: " + std::to_string(gold) + " gold");
}

void GameStep7::shine() {
  MusicController::getInstance().playSound(MusicNameDefined::SHINE, 1);
  const auto& target = m_current ? m_current->target() : nullptr;
  // Only one sparkle is kept, so a repeated shine replaces the last one.
  if (m_sparkle) m_sparkle->removeFromParent();
  m_sparkle = runtime::ClipLibrary::instance().createClip("ShineEffect");
  if (!m_sparkle || !target) return;
  // The bounds are measured in m_innerMC because the sparkle becomes its child: x = 100 and width
  // 60 put it at 130.
  const runtime::Rect r = target->getBounds(m_innerMC.get());
  m_sparkle->setX(r.x + r.width / 2);
  m_sparkle->setY(r.y + r.height / 2);
  // The sparkle lies over the target and must not catch the pointer.
  m_sparkle->setMouseEnabled(false);
  m_innerMC->addChild(m_sparkle);
  // A strong pointer in the clip's own callback would make the clip keep itself alive.
  std::weak_ptr<runtime::MovieClip> weak = m_sparkle;
  m_sparkle->onceOnLastFrame([weak] {
    if (auto s = weak.lock()) s->removeFromParent();
  });
  m_sparkle->gotoAndPlay(1);
}

void GameStep7::onShineOver(int nextArea) {
  // Zero means no timer is pending, so dispose() has nothing to cancel.
  m_shineTimer = 0;
  // Moving the start forward takes the pause out of the measured time: 1.5 seconds shift it by
  // 1500 ms.
  m_startTime += GameStep7_1::tune().shineSeconds * 1000;
  startPart(nextArea);
}

int GameStep7::getGold() const { return GameStep7_1::tune().gold.goldFor(costTime()); }

void GameStep7::dispose() {
  NormalBaseGameStep::dispose();
  if (m_shineTimer) runtime::clearTimeout(m_shineTimer);
  m_shineTimer = 0;
  if (m_sparkle) m_sparkle->removeFromParent();
  m_sparkle.reset();
  dropPart();
  // A press still held when the step goes carries into nothing.
  GameStep7_1::isMouseDown = false;
}

}  // namespace game
