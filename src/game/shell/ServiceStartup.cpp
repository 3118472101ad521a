/*
 * Narrows the inherited hooks to the promotion client, which is set up at the start and opens its
 * catalogue on request.
 */
#include "game/shell/ServiceStartup.h"

#include "game/promo/Quorvel.h"
#include "game/shell/GameMain.h"
#include "platform/settings/Settings.h"
#include "runtime/core/Runtime.h"

namespace game {

// The base method is not called, so the other services it starts stay unstarted here.
void ServiceStartup::startServices(GameMain&) { Quorvel::init(platform::Settings::instance().promoGameKey); }

// btnLinkHandler: the more-games button's request.
void ServiceStartup::moreGames(GameMain& root, runtime::Event* event) {
  runtime::trace("btnLinkHandler called");
  if (event) event->stopPropagation();
  Quorvel::showMoreGamesApp(root.self());
}

}  // namespace game
