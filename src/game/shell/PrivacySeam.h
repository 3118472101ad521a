#pragma once
#include "runtime/display/MovieClip.h"

namespace game::privacy {

// What the flow asks of the privacy policy viewer, in one place: hiding the viewer (its
// first call brings it into being, and it starts fetching the policy), hiding the
// consent bar, and the consent check for the main clip with the bar's height.
void hide();
void hideBar();
void EUzone(const runtime::ClipPtr& main, int barHeight);

}  // namespace game::privacy
