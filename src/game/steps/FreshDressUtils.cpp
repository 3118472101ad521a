#include "game/steps/FreshDressUtils.h"

#include "game/webgame/common/DataVo.h"

namespace game {

void FreshDressUtils::fresh(const runtime::ClipPtr& main) {
  auto group = main->child<runtime::MovieClip>("pet");
  if (!group) return;
  auto car = group->child<runtime::MovieClip>("pet");
  if (car) car->gotoAndStop(DataVo::petNo);
  runtime::ClipPtr parts[3];
  if (car)
    if (auto inner = car->child<runtime::MovieClip>("innerMC")) {
      parts[0] = inner->child<runtime::MovieClip>("item1");
      parts[1] = inner->child<runtime::MovieClip>("item2");
    }
  if (auto holder = group->child<runtime::DisplayObjectContainer>("item3"); holder && holder->numChildren() > 0)
    if (auto first = std::dynamic_pointer_cast<runtime::DisplayObjectContainer>(holder->getChildAt(0)))
      parts[2] = first->child<runtime::MovieClip>("item3");
  const char* names[3] = {"item1", "item2", "item3"};
  for (int i = 0; i < 3; ++i) {
    auto it = DataVo::data.find(names[i]);
    if (it != DataVo::data.end() && parts[i]) parts[i]->gotoAndStop(it->second);
  }
}

}  // namespace game
