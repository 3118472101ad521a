#pragma once
// Every process-wide object the game keeps (its singletons, statics and the platform's
// choices of this run) set back to how a new run of the program finds them, so that a test
// passes whatever ran before it in the same process. The fixtures call it first; the trace
// capture is theirs. (A header alone: the promotion fixtures serve two test binaries.)
#include "game/ads/AdMobAsV3.h"
#include "game/ads/Market.h"
#include "game/privacy/PrivacyPolicy.h"
#include "game/promo/Quorvel.h"
#include "game/promo/extension/QuorvelExtension.h"
#include "game/promo/localization/LocQUORVEL.h"
#include "game/steps/GameStep7_1.h"
#include "game/webgame/common/BusEventListener.h"
#include "game/webgame/common/CursorManager.h"
#include "game/webgame/common/DataVo.h"
#include "game/webgame/common/MusicController.h"
#include "game/webgame/common/ShareObjectManager.h"
#include "game/webgame/commonLink/AdultGate.h"
#include "platform/device/Device.h"
#include "platform/files/LocalFiles.h"
#include "platform/overlay/GrownUpWords.h"
#include "platform/overlay/HouseAds.h"
#include "platform/settings/Settings.h"
#include "platform/store/LocalStore.h"
#include "runtime/clips/ClipLibrary.h"
#include "runtime/core/EventLoop.h"
#include "runtime/core/Random.h"
#include "runtime/input/Application.h"
#include "runtime/time/Clock.h"
#include "runtime/tween/Tween.h"

namespace game {

inline void startFreshRun() {
  // What an earlier test left in the event loop runs now, before anything of this one.
  runtime::EventLoop::instance().drain();
  runtime::Random::instance().seed(1);
  runtime::Clock::instance().reset();
  runtime::Application::instance().resetForTest();
  runtime::Tweens::killAll();
  runtime::ClipLibrary::instance().clear();  // a fixture loads the art it needs

  platform::Settings::instance() = platform::Settings::fromBuild();
  platform::Device::overrides() = {};
  platform::LocalStore::closeAllForTest();
  platform::LocalStore::setBeforeWriteForTest(nullptr);
  platform::failLocalReadsForTest(nullptr, 0);
  platform::forgetLocalFileReportsForTest();
  platform::HouseAds::clear();
  platform::GrownUpWords::use({});

  API::eventListener().clear();
  DataVo::reset();
  ShareObjectManager::resetForTest();
  GameStep7_1::isMouseDown = false;
  auto& cursor = CursorManager::getInstance();
  cursor.clearAllStatic();
  cursor.clearAllDynamic();
  cursor.addHandsItem(nullptr);
  AdultGate::dismiss();
  AdultGate::resetRun();
  PrivacyPolicy::reset();
  Quorvel::reset();
  LocQUORVEL::reset();
  QuorvelExtension::reset();
  AdMobAsV3::resetRun();
  Market::resetForTest();
}

}  // namespace game
