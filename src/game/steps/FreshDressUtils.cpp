/*
 * Sets a car group's clips to the frames chosen in DataVo. fresh() positions the car, partsOf()
 * finds the three part clips and dress() moves those that have an entry; an absent group, clip or
 * entry is passed over.
 */
#include "game/steps/FreshDressUtils.h"

#include "game/webgame/common/DataVo.h"

namespace game {

namespace {
// The order is shared with partsOf(): name i is looked up for parts[i], so both must change
// together.
constexpr const char* kPartNames[3] = {"item1", "item2", "item3"};
}

FreshDressUtils::Parts FreshDressUtils::partsOf(const runtime::ClipPtr& group) {
  Parts parts;
  if (!group) return parts;
  if (auto car = group->child<runtime::MovieClip>("pet"))
    if (auto inner = car->child<runtime::MovieClip>("innerMC")) {
      parts[0] = inner->child<runtime::MovieClip>("item1");
      parts[1] = inner->child<runtime::MovieClip>("item2");
    }
  // Just the holder's first child is searched; if it is no container, parts[2] stays null.
  if (auto holder = group->child<runtime::DisplayObjectContainer>("item3"); holder && holder->numChildren() > 0)
    if (auto first = std::dynamic_pointer_cast<runtime::DisplayObjectContainer>(holder->getChildAt(0)))
      parts[2] = first->child<runtime::MovieClip>("item3");
  return parts;
}

void FreshDressUtils::dress(const Parts& parts) {
  for (std::size_t i = 0; i < parts.size(); ++i) {
    auto it = DataVo::data.find(kPartNames[i]);
    if (it != DataVo::data.end() && parts[i]) parts[i]->gotoAndStop(it->second);
  }
}

void FreshDressUtils::fresh(const runtime::ClipPtr& main) {
  auto group = main ? main->child<runtime::MovieClip>("pet") : nullptr;
  if (!group) return;
  // The car first: its parts are those of the chosen car's frame.
  if (auto car = group->child<runtime::MovieClip>("pet")) car->gotoAndStop(DataVo::petNo);
  dress(partsOf(group));
}

}  // namespace game
