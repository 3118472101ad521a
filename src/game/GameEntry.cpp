/*
 * Ties the art's class names to the game's C++ classes, then builds the root clip from the art
 * library and puts it on the stage. createRoot keeps a fixed order: the classes, the sound player
 * and the language are set before the root is created, so they are in place for whatever its
 * construction uses. A missing root clip is traced and returned as null, with nothing added to the
 * stage.
 */
#include "game/GameEntry.h"

#include <string>

#include "game/privacy/PrivacyBottomBar.h"
#include "game/privacy/PrivacyLinkClip.h"
#include "game/privacy/PrivacyPolicy.h"
#include "game/promo/construct/QuorvelBannerSlot.h"
#include "game/promo/localization/GrownUpLanguage.h"
#include "game/shell/GameMain.h"
#include "game/shell/LeaveUi.h"
#include "game/webgame/common/MusicController.h"
#include "game/webgame/commonLink/Buttons.h"
#include "game/webgame/commonLink/ProgressBar.h"
#include "game/webgame/commonLink/SkipStepPanel.h"
#include "game/webgame/commonLink/component/Bubble.h"
#include "game/webgame/commonLink/props/WashTool.h"
#include "game/webgame/commonLink/props/Waterstain.h"
#include "game/webgame/component/Slider.h"
#include "runtime/clips/ClassRegistry.h"
#include "runtime/clips/ClipLibrary.h"
#include "runtime/display/MovieClip.h"
#include "runtime/trace/Trace.h"

namespace game {

// The registry is shared, so the bindings outlast this call. Each string is the art's name and
// each type the class bound to it: a type can be renamed freely here, a string only together with
// the art.
void registerGameClasses() {
  auto& r = runtime::ClassRegistry::instance();
  r.add<GameMain>("GameMain");
  r.add<ProgressBar>("ProgressBar");
  r.add<Slider>("Slider");
  r.add<SkipStepPanel>("SkipStepPanel");
  r.add<SkipBtn>("SkipBtn");
  r.add<MusicButton>("MusicButton");
  r.add<BtnMoreGame>("BtnMoreGame");
  r.add<SelectedCarClip>("SelectedCarClip");
  r.add<HiddenClip>("HiddenClip");
  r.add<QuorvelBannerSlot>("QuorvelBannerSlot");
  r.add<Sponge>("Sponge");
  r.add<Shower>("Shower");
  r.add<Towel>("Towel");
  r.add<Bubble>("Bubble");
  r.add<Waterstain>("Waterstain");
  r.add<Drip>("Drip");
  r.add<PrivacyPolicy>("PrivacyPolicy");
  r.add<PrivacyBottomBar>("PrivacyBottomBar");
  r.add<PrivacyLinkClip>("PrivacyLinkClip");
  r.add<LeaveUi>("LeaveUi");
  r.add<LeaveNoButton>("LeaveNoButton");
}

runtime::NodePtr createRoot(const runtime::StagePtr& stage) {
  registerGameClasses();
  // The art's frame sounds (the drive's start light) play as effects, once each arrival.
  runtime::MovieClip::setSoundPlayer(
      [](const std::string& sound) { MusicController::getInstance().playSound(sound, 1); });
  GrownUpLanguage::choose();
  auto root = runtime::ClipLibrary::instance().createClip("GameMain");
  if (!root) {
    runtime::trace("the art library has no root clip \"GameMain\"");
    return nullptr;
  }
  stage->addChild(root);
  return root;
}

}  // namespace game
