#include "game/webgame/utils/DisplayObjectFilter.h"

#include "runtime/filters/ColorMatrixFilter.h"

namespace game {

void DisplayObjectFilter::gray(const runtime::NodePtr& node) {
  if (!node) return;
  node->setFilters({std::make_shared<runtime::ColorMatrixFilter>(GRAY_SCALE_MATRIX)});
}

}  // namespace game
