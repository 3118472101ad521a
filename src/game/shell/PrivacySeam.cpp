/*
 * Forwards each call to the PrivacyPolicy instance that INS() returns, and skips the consent check
 * when there is no main clip.
 */
#include "game/shell/PrivacySeam.h"

#include "game/privacy/PrivacyPolicy.h"

namespace game::privacy {

void hide() { PrivacyPolicy::INS().hide(); }
void hideBar() { PrivacyPolicy::INS().hideBar(); }
void EUzone(const runtime::ClipPtr& main, int barHeight) {
  if (main) PrivacyPolicy::INS().EUzone(main, barHeight);
}

}  // namespace game::privacy
