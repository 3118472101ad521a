#pragma once
#include "BenchScenes.h"

namespace bench {

// The more-games catalogue of the game, on its real art, with `games` entries whose icons
// have all come: the strip glides 24 design units a frame, turning every 30 frames, so
// that a short list and a long one move the same rows the same way.
Scene catalogueScene(int games);

}  // namespace bench
