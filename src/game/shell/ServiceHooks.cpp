#include "game/shell/ServiceHooks.h"

#include "game/shell/GameMain.h"
#include "game/shell/PrivacySeam.h"
#include "runtime/core/Runtime.h"

namespace game {

void ServiceHooks::hidePrivacyViewer(GameMain&) { privacy::hide(); }

void ServiceHooks::onTitleFrame(GameMain& root) { privacy::EUzone(root.mainClip(), 50); }

void ServiceHooks::beforePlay(std::function<void()> goOn) {
  privacy::hideBar();
  goOn();
}

void ServiceHooks::moreGames(GameMain&, runtime::Event* event) {
  runtime::trace("btnLinkHandler called");
  if (event) event->stopPropagation();
}

}  // namespace game
