// Stands in for the game's entry until src/game provides game::createRoot; delete this
// file then (main keeps the demo behind --demo).
#include "app/DemoScene.h"
#include "game/GameEntry.h"

namespace game {

runtime::NodePtr createRoot(const runtime::StagePtr& stage) { return app::createDemoScene(stage); }

}  // namespace game
