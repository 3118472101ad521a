#pragma once
#include <string>

#include "game/webgame/gameHelp/DressDrag.h"

namespace game {

// Carries a new decoration from the palette; dropped on the car's drawn shape it sends a
// ParamEvent (the part index as data, the part name as dataType) and "pop", then always
// a change event. The palette is invisible while the item is carried.
class DressItemHelp : public DressDrag {
 public:
  void setData(const runtime::ClipPtr& container, const runtime::ClipPtr& car, const runtime::ClipPtr& palette,
               int partIndex, std::string partName = {}, std::string className = {});

 private:
  void dropped(bool onCar) override;
  void restore() override;
  runtime::ClipPtr m_palette;
};

}  // namespace game
