#pragma once
#include <memory>
#include <optional>

#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/geom/Geom.h"

namespace game {

// A floating number that rises 250 units and fades to 0.3 over 2 s, then vanishes.
class TextUpUtis {
 public:
  static void initContainer(const std::shared_ptr<runtime::DisplayObjectContainer>& container);
  static void addText(int value, std::optional<runtime::Point> at = std::nullopt);
};

}  // namespace game
