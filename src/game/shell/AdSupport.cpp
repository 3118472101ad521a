#include "game/shell/AdSupport.h"

namespace game {

// The ad controller joins with the ads; until then the game runs as on a device without
// ad support.
bool AdSupport::isSupported() { return false; }

void AdSupport::setBannerVisible(bool visible) {
  if (!isSupported()) return;
  (void)visible;
}

}  // namespace game
