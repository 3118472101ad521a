/*
 * Builds the sprite behind a banner from a transparent rectangle, which gives it a size at once,
 * and an inner sprite handed to the thumbnail loader.
 */
#include "game/promo/construct/Background.h"

#include "game/promo/utils/LoadThumb.h"
#include "game/promo/utils/Path.h"
#include "runtime/display/Graphics.h"

namespace game {

// Any kind other than exactly "horizontal" gives the 300 x 780 shape and image_v.
std::shared_ptr<Background> Background::make(const std::string& kind, const AuthAnswer& answer) {
  auto b = std::make_shared<Background>();
  const bool horizontal = kind == "horizontal";
  b->setName(horizontal ? "bgH" : "bgV");
  auto& g = b->graphics();
  g.beginFill(0x000000, 0);
  g.drawRect(0, 0, horizontal ? 780 : 300, horizontal ? 300 : 780);
  g.endFill();
  b->m_picture = std::make_shared<runtime::Sprite>();
  b->addChild(b->m_picture);
  LoadThumb::load(Path::icon(horizontal ? answer.image_h : answer.image_v), b->m_picture, true, horizontal);
  return b;
}

}  // namespace game
