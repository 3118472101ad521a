#pragma once
#include <memory>
#include <string>

#include "runtime/display/DisplayObjectContainer.h"

namespace game {

// A banner thumbnail: one game of a campaign set, its picture in the inner clip `thumb`;
// a tap on it reports the click and opens the game's store page.
class Frame1 : public runtime::Sprite {
 public:
  static std::shared_ptr<Frame1> make(const std::string& game_id, const std::string& icon, const std::string& udid,
                                      const std::string& campaign_id, const std::string& market_url, int master_id,
                                      double size);

  std::string game_id;
  std::string campaign_id;
  std::string udid;
  std::string market_url;
  int master_id = 0;
  double size = 0;

  const std::shared_ptr<runtime::Sprite>& thumb() const { return m_thumb; }
  // The picture once it has come, or null.
  runtime::NodePtr picture() const;

 private:
  std::shared_ptr<runtime::Sprite> m_thumb;
};

}  // namespace game
