#pragma once
#include "game/webgame/gameHelp/DressDrag.h"

namespace game {

// Carries the decoration the car wears on a part clip; dropped away from the car's drawn
// shape it takes it off (the part's entry of the worn decoration becomes 1) with "pop".
// Either way it sends a change event, on which the owner dresses the car again.
class DressIngItemHelp : public DressDrag {
 public:
  void setData(const runtime::ClipPtr& container, const runtime::ClipPtr& car, const runtime::ClipPtr& part);

 private:
  void dropped(runtime::Point origin, bool onCar) override;
  void restore() override;
  runtime::ClipPtr m_part;
};

}  // namespace game
