#include "game/shell/ServiceHooks.h"

#include "runtime/core/Runtime.h"

namespace game {

void ServiceHooks::moreGames(GameMain&, runtime::Event* event) {
  runtime::trace("btnLinkHandler called");
  if (event) event->stopPropagation();
}

}  // namespace game
