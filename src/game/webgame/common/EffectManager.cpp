/*
 * Turns effect events from the bus into clips that play once above the game. init stores the
 * container, registers the handler and builds one transparent shield; handle then creates the clip
 * named by the payload, places it, covers the container with the shield and starts it. On its last
 * frame the clip takes down the shield and itself.
 */
#include "game/webgame/common/EffectManager.h"

#include <cmath>

#include "game/webgame/common/BusEventListener.h"
#include "game/webgame/common/MusicController.h"
#include "game/webgame/type/GameType.h"
#include "platform/audio/AudioService.h"
#include "runtime/clips/ClipLibrary.h"
#include "runtime/display/Stage.h"

namespace game {

namespace {

// Held weakly, so effects requested after the container has gone are ignored.
std::weak_ptr<runtime::DisplayObjectContainer> g_container;
std::shared_ptr<runtime::Shape> g_shield;
// A new init retires the earlier registration, so that a second root does not play every
// effect twice.
runtime::Connection g_registration;

}  // namespace

void EffectManager::init(const std::shared_ptr<runtime::DisplayObjectContainer>& container) {
  g_container = container;
  g_registration.disconnect();
  g_registration = API::eventListener().add(GameType::EFFECT, &EffectManager::handle);
  double w = runtime::Stage::kDesignWidth, h = runtime::Stage::kDesignHeight;
  // The shield takes the real stage size if the container is already on a stage, and the design
  // size otherwise.
  if (auto* s = container ? container->stage() : nullptr) {
    w = s->stageWidth();
    h = s->stageHeight();
  }
  g_shield = std::make_shared<runtime::Shape>();
  g_shield->setName("effectShield");
  // An alpha of 0 keeps the shield unseen while its rectangle still gives it an area.
  g_shield->graphics().beginFill(0x000000, 0.0);
  g_shield->graphics().drawRect(0, 0, w, h);
  g_shield->graphics().endFill();
}

bool EffectManager::shieldShown() { return g_shield && g_shield->parent(); }

void EffectManager::handle(const BusEvent& event) {
  auto container = g_container.lock();
  if (!container) return;
  auto& lib = runtime::ClipLibrary::instance();
  // The payload is read as text, so a number names a clip too. If no clip results, neither shield
  // nor sound follows.
  auto clip = lib.createClip(event.data.toText());
  if (!clip) return;
  container->addChild(clip);
  runtime::Point at;
  if (event.helpData) {
    at = *event.helpData;
  } else {
    auto* s = container->stage();
    double w = s ? s->stageWidth() : runtime::Stage::kDesignWidth;
    double h = s ? s->stageHeight() : runtime::Stage::kDesignHeight;
    // Without a position the effect is centred on whole pixels: a width of 801 gives x = 400.
    at = {std::floor(w / 2), std::floor(h / 2)};
  }
  clip->setX(at.x);
  clip->setY(at.y);
  // The clip's own callback holds it weakly, since a strong pointer there would make the clip keep
  // itself alive.
  std::weak_ptr<runtime::MovieClip> weak = clip;
  clip->onceOnLastFrame([weak] {
    auto c = weak.lock();
    if (!c) return;
    c->stop();
    if (g_shield && g_shield->parent()) g_shield->removeFromParent();
    c->removeFromParent();
  });
  // The shield goes up before the clip plays, so that a clip ending at once takes it down.
  if (g_shield) container->addChild(g_shield);
  clip->gotoAndPlay(1);
  // Checked first because playSound traces an error for a name the audio service does not have.
  if (event.dataType && platform::AudioService::instance().hasSound(*event.dataType))
    MusicController::getInstance().playSound(*event.dataType, 1);
}

}  // namespace game
