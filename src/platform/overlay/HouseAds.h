#pragma once
#include <functional>
#include <string>
#include <vector>

#include "runtime/display/BitmapData.h"
#include "runtime/display/DisplayObjectContainer.h"

namespace platform {

// One of the studio's own games, as the simulated networks show it: its title and
// picture (the catalogue's icon), or a drawing of their own when there is no picture.
struct HouseAd {
  std::string title;
  runtime::BitmapDataPtr picture;
};

// The games the simulated networks advertise, offered by the game once its promotion
// catalogue has come; until then they show a card of their own. Taken in turn. They are
// the studio's own, so their store pages open only through the game's check (the
// grown-up's), laid over the view that asks; with no check set they stay shut.
class HouseAds {
 public:
  // The tallest a picture shows on a network's screens, in stage units (the ad card's).
  static constexpr double kLargestPicture = 290;
  using LeaveCheck = std::function<void(runtime::DisplayObjectContainer* over, std::function<void()> proceed)>;
  static void setLeaveCheck(LeaveCheck check);
  // Runs `open` once the check, laid over `over` (the stage when null), lets the player
  // through.
  static void throughLeaveCheck(runtime::DisplayObjectContainer* over, std::function<void()> open);

  static void offer(std::vector<HouseAd> ads);
  static HouseAd next();
  static std::size_t count();
  static void clear();
};

}  // namespace platform
