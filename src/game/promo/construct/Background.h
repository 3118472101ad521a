#pragma once
#include <memory>
#include <string>

#include "game/promo/QuorvelAnswers.h"
#include "runtime/display/DisplayObjectContainer.h"

namespace game {

// The picture behind a version-1 banner: 780 x 300 ("horizontal") or 300 x 780
// ("vertical"), an invisible rectangle of that size until the picture comes.
class Background : public runtime::Sprite {
 public:
  static std::shared_ptr<Background> make(const std::string& kind, const AuthAnswer& answer);
  const std::shared_ptr<runtime::Sprite>& picture() const { return m_picture; }

 private:
  std::shared_ptr<runtime::Sprite> m_picture;
};

}  // namespace game
