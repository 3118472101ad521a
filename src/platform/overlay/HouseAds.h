#pragma once
#include <string>
#include <vector>

#include "runtime/display/BitmapData.h"

namespace platform {

// One of the studio's own games, as the simulated networks show it: its title and
// picture (the catalogue's icon), or a drawing of their own when there is no picture.
struct HouseAd {
  std::string title;
  runtime::BitmapDataPtr picture;
};

// The games the simulated networks advertise, offered by the game once its promotion
// catalogue has come; until then they show a card of their own. Taken in turn.
class HouseAds {
 public:
  static void offer(std::vector<HouseAd> ads);
  static HouseAd next();
  static std::size_t count();
  static void clear();
};

}  // namespace platform
