#pragma once
#include <memory>
#include <string>

#include "game/steps/BaseGameStep.h"
#include "game/webgame/commonLink/props/WashTool.h"
#include "game/webgame/gameHelp/ToolHint.h"

namespace game {

// The foam, rinse and drying steps: a tool in place of the pointer, its finger flag
// following the presses, an idle hint, and one award when the work is done.
class WashStep : public BaseGameStep {
 public:
  void dispose() override;
  bool ended() const { return m_ended; }

 protected:
  // The main clip's tool child: it follows the pointer with its origin on it, takes no
  // pointer input, and the system pointer hides.
  void takeTool(const std::string& name);
  // The tool becomes the cursor manager's hands item; the idle hint starts.
  void handOver();
  void onMouseDown(runtime::Event& e) override;
  void onMouseUp(runtime::Event& e) override;
  // Once per step: the time is fixed, the gold effect plays, the gold is added, Next shows.
  void complete();
  runtime::ClipPtr workClip(const std::string& name, bool toChosenCar);
  // The bubble layer, found and closed to pointer input.
  void takeBubbleLayer();
  // A new bubble on top of the layer at a point of its own: look 1 to 4, scale 0.5 to 1.5.
  void placeBubble(runtime::Point layerPoint);

  std::shared_ptr<WashTool> m_tool;
  runtime::NodePtr m_bubbleLayer;
  bool m_ended = false;

 private:
  ToolHint m_hint;
};

}  // namespace game
