#pragma once
#include "runtime/display/Stage.h"

namespace game {

// The one entry of the game: builds the root clip ("GameMain"), adds it to the stage as
// its first child and returns it. Called once by main, after the runtime is initialised
// and the clip library is loaded, before the first frame.
runtime::NodePtr createRoot(const runtime::StagePtr& stage);
// Binds the game's code classes to their art class names.
void registerGameClasses();

}  // namespace game
