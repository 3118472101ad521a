/*
 * Takes the root clip from its first frame to the running game. Once on the stage it subscribes to
 * the bus, fills the sequencer and hooks the start frame. The first frame starts the services and
 * the loading bar with the root stopped; the start frame then finds the clip "main" and gives it
 * to the sequencer. After that, bus events drive the step changes, and the service hooks are told
 * at fixed points along the way.
 */
#include "game/shell/GameMain.h"

#include <exception>

#include "game/ads/AdMobAsV3.h"
#include "game/ads/RatingPrompt.h"
#include "game/shell/LeaveUi.h"
#include "game/shell/StepList.h"
#include "game/webgame/common/BusEventListener.h"
#include "game/webgame/common/CursorManager.h"
#include "game/webgame/common/EffectManager.h"
#include "game/webgame/common/FrameUtils.h"
#include "game/webgame/common/MusicController.h"
#include "game/webgame/component/Slider.h"
#include "game/webgame/component/SliderEvent.h"
#include "game/webgame/gameHelp/FadeScreenHelp.h"
#include "game/webgame/type/GameType.h"
#include "game/webgame/utils/TextUpUtis.h"
#include "runtime/display/Stage.h"
#include "runtime/trace/Trace.h"

namespace game {

using runtime::Event;
using runtime::Listener;

GameMain* GameMain::INS = nullptr;

GameMain::GameMain() : m_hooks(std::make_unique<ServiceHooks>()) {}

// INS belongs to the first root that was set up, so the end of another root leaves it alone. The
// dialog is a child of the stage, not of this clip, and would stay there unless it is taken off
// here.
GameMain::~GameMain() {
  if (INS == this) INS = nullptr;
  if (leaveui) leaveui->removeFromParent();
}

// Covers a missing controller too, which lets setAdBannerVisible use adMob without a check of its
// own.
bool GameMain::adsSupported() const { return adMob && adMob->isSupported(); }

void GameMain::setAdBannerVisible(bool visible) {
  if (adsSupported()) adMob->setVisibility(visible);
}

// Null brings back the default hooks, so m_hooks is never empty and is called unchecked elsewhere.
// Hooks that are to receive startServices must be set before the first frame runs.
void GameMain::setServiceHooks(std::unique_ptr<ServiceHooks> hooks) {
  m_hooks = hooks ? std::move(hooks) : std::make_unique<ServiceHooks>();
}

void GameMain::constructed() {
  addFrameScript(1, [this] { firstFrame(); });
  if (onStage()) stageSetup();
  else
    runtime::lifelong(
        addEventListener(Event::ADDED_TO_STAGE, Listener::method(this, &GameMain::onAddedToStage), {.once = true}));
}

void GameMain::onAddedToStage(Event&) { stageSetup(); }

void GameMain::stageSetup() {
  // Without this flag a second call would subscribe to the bus again, and one NEXT_GAME would then
  // change the step twice.
  if (m_setUp) return;
  m_setUp = true;
  if (!INS) INS = this;
  // Needs a shared_ptr that already owns this clip, which is why the setup hangs on constructed
  // and not on the constructor.
  auto self = std::static_pointer_cast<GameMain>(shared_from_this());
  // The bus lives for the whole process; the root's handlers come off with it.
  auto& bus = API::eventListener();
  m_busListeners += bus.add(GameType::NEXT_GAME, Listener::method(this, &GameMain::onNextGame));
  m_busListeners += bus.add(GameType::SKIP, Listener::method(this, &GameMain::onSkipGame));
  m_busListeners += bus.add(GameType::MORE_GAME, Listener::method(this, &GameMain::onMoreGame));
  EffectManager::init(self);
  TextUpUtis::initContainer(self);
  fillStepList();
  FadeScreenHelp::stage = self;
  FrameUtils::frameHandler(self, kStartLabel,
                           std::make_shared<HandlerAction>([this](const runtime::ClipPtr& c) { startFrame(c); }));
}

void GameMain::fillStepList() { StepList::fill(m_sequencer); }

void GameMain::firstFrame() {
  m_hooks->startServices(*this);
  if (auto* s = stage()) {
    s->setAlign("TL");
    s->setScaleMode("exactFit");
    s->setDisplayState("fullScreenInteractive");
  }
  m_hooks->hidePrivacyViewer(*this);
  stop();
  auto self = std::static_pointer_cast<runtime::MovieClip>(shared_from_this());
  // The root stands still from here on: the bar gets one callback that writes preloaderActive,
  // which blocks activateSound, and one that lets the root play on.
  m_loadingBar.start(
      self, [this](bool on) { preloaderActive = on; }, [this] { play(); });
  m_hooks->startExitDialog(*this);
}

void GameMain::startFrame(const runtime::ClipPtr& given) {
  runtime::ClipPtr clip = given ? given : std::static_pointer_cast<runtime::MovieClip>(shared_from_this());
  clip->stop();
  if (auto main = clip->child<runtime::MovieClip>("main")) {
    m_sequencer.setMain(main);
    // The main clip's own frame scripts: they run on each arrival at the title and the
    // final frame, before the sequencer fades and opens the step there.
    std::weak_ptr<GameMain> weak = std::static_pointer_cast<GameMain>(shared_from_this());
    // The root owns the sequencer, which holds main, so a strong pointer in main's scripts would
    // close a ring and neither clip would ever be freed.
    main->onFrame(1, [weak] {
      if (auto self = weak.lock()) self->m_hooks->onTitleFrame(*self);
    });
    main->onFrame(kFinalFrame, [weak] {
      if (auto self = weak.lock()) self->m_hooks->onFinalFrame(*self);
    });
    m_sequencer.setCurrentStep(m_sequencer.currentStep() - 1);
    runStepChange(nullptr);
  } else {
    // Art without the main clip has no step to open: what the root clip shows stays on
    // screen with its controls, and the artist is told why (F5 reads the art again).
    runtime::trace("[GameMain] the art has no clip named \"main\" on the start frame: no step can open");
  }

  // The volume slider and the music button stand on the root clip or, in this art, on
  // the main clip across all its frames.
  auto findControl = [&](const char* name) -> runtime::NodePtr {
    // A control on the root clip wins over one of the same name on main. If neither has it the
    // result is null, and the block that wanted it is skipped.
    if (auto n = clip->getChildByName(name)) return n;
    return m_sequencer.main() ? m_sequencer.main()->getChildByName(name) : nullptr;
  };
  if (auto slider = std::dynamic_pointer_cast<Slider>(findControl("slider"))) {
    // Added before the values are set, so that any CHANGE the setters below raise also reaches the
    // music.
    runtime::lifelong(slider->addEventListener(SliderEvent::CHANGE, Listener([](Event& e) {
                                                 if (auto* se = e.as<SliderEvent>())
                                                   MusicController::getInstance().setBgSoundVolume(se->value());
                                               })));
    slider->setMaximum(1);
    slider->setMinimum(0);
    slider->setSnapInterval(0.05);
    slider->setValue(0.5);
    CursorManager::getInstance().addStatic(slider);
  }
  if (auto music = findControl("btnMusic")) CursorManager::getInstance().addStatic(music);
}

void GameMain::runStepChange(const BusEvent* event) { m_sequencer.change(event); }

void GameMain::onNextGame(BusEvent& e) { runStepChange(&e); }
void GameMain::onSkipGame(BusEvent& e) { m_sequencer.skip(e.data.toInt()); }
void GameMain::onMoreGame(BusEvent&) { m_hooks->moreGames(*this, nullptr); }

void GameMain::activateSound(bool on) {
  // While the loading bar is active both muting and unmuting are dropped, not put off until later.
  if (preloaderActive) return;
  // The argument is the sound state, not a mute flag: 1 restores the sound and 0 silences it.
  MusicController::getInstance().muteSound(on ? 1 : 0);
  runtime::trace(on ? "[sound] restored" : "[sound] muted");
}

}  // namespace game
