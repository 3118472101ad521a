#pragma once
#include "runtime/display/Stage.h"

namespace app {

// A small scene of the runtime itself (clips with frames, a draggable node, a tween),
// used while there is no game and kept behind --demo. Adds its root, "demo", to the
// stage and returns it.
runtime::NodePtr createDemoScene(const runtime::StagePtr& stage);

}  // namespace app
