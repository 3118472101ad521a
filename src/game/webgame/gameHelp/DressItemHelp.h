#pragma once
#include <string>

#include "game/webgame/gameHelp/DressDrag.h"

namespace game {

// Carries a new decoration from the palette; dropped on the car's drawn shape it sends a
// ParamEvent (the part index as data, the part name as dataType) and "pop", then always
// a change event. The palette is invisible while the item is carried.
class DressItemHelp : public DressDrag {
 public:
  // Kinder rules for small fingers, off when zero: a topper ("item3") dropped with its foot
  // within `snapRadius` of the roof's mount goes on as one dropped on the car does, with a
  // snap; a drop that misses flies back to the palette in `flyBackSeconds`, whooshing.
  struct Rules {
    double snapRadius = 0;
    runtime::NodePtr roofMount;  // where a topper's foot stands when worn
    double flyBackSeconds = 0;
  };
  void setRules(Rules rules) { m_rules = std::move(rules); }
  void setData(const runtime::ClipPtr& container, const runtime::ClipPtr& car, const runtime::ClipPtr& palette,
               int partIndex, std::string partName = {}, std::string className = {});

 private:
  void dropped(runtime::Point origin, bool onCar) override;
  void restore() override;
  bool nearRoof(runtime::Point origin) const;
  void flyBack(runtime::Point origin);
  runtime::ClipPtr m_palette;
  Rules m_rules;
};

}  // namespace game
