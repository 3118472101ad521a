/*
 * Builds a tappable thumbnail: make stores the game's data, starts loading the icon into the inner
 * clip and passes taps to Quorvel::bannerClicked with the whole object, whose public fields tell
 * which game was tapped.
 */
#include "game/promo/construct/Frame1.h"

#include "game/promo/Quorvel.h"
#include "game/promo/utils/LoadThumb.h"
#include "game/promo/utils/Path.h"

namespace game {

std::shared_ptr<Frame1> Frame1::make(const std::string& game_id, const std::string& icon, const std::string& udid,
                                     const std::string& campaign_id, const std::string& market_url, int master_id,
                                     double size) {
  auto f = std::make_shared<Frame1>();
  f->setName("thumb_" + campaign_id + "_" + game_id);
  f->game_id = game_id;
  f->campaign_id = campaign_id;
  f->udid = udid;
  f->market_url = market_url;
  f->master_id = master_id;
  f->size = size;
  f->setButtonMode(true);
  f->m_thumb = std::make_shared<runtime::Sprite>();
  f->m_thumb->setName("thumb");
  f->addChild(f->m_thumb);
  LoadThumb::load(Path::icon(icon), f->m_thumb, false, false, size, f);
  // The listener lives on the object it refers to, so a strong pointer would keep the thumbnail
  // alive for good.
  std::weak_ptr<Frame1> weak = f;
  runtime::lifelong(f->on(runtime::MouseEvent::MOUSE_UP, [weak](runtime::Event&) {
    if (auto self = weak.lock()) Quorvel::bannerClicked(*self);
  }));
  return f;
}

runtime::NodePtr Frame1::picture() const { return m_thumb->getChildByName("picture"); }

}  // namespace game
