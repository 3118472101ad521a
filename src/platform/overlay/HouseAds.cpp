/*
 * Holds the ads and the leave check in function-local statics, made on first use. offer fills the
 * shelf and next takes from it; the check is kept apart, so clear leaves it standing.
 */
#include "platform/overlay/HouseAds.h"

#include "runtime/trace/Trace.h"

namespace platform {
namespace {

struct Shelf {
  std::vector<HouseAd> ads;
  std::size_t turn = 0;
};

Shelf& shelf() {
  static Shelf s;
  return s;
}

HouseAds::LeaveCheck& leaveCheck() {
  static HouseAds::LeaveCheck check;
  return check;
}

}  // namespace

void HouseAds::offer(std::vector<HouseAd> ads) {
  shelf().ads = std::move(ads);
  shelf().turn = 0;
}

HouseAd HouseAds::next() {
  auto& s = shelf();
  if (s.ads.empty()) return {"A game of the studio", nullptr};
  // With three ads, turns 0, 1, 2, 3 give ads 0, 1, 2, 0; an empty shelf must return earlier, as %
  // 0 is undefined.
  return s.ads[s.turn++ % s.ads.size()];
}

std::size_t HouseAds::count() { return shelf().ads.size(); }

void HouseAds::clear() { shelf() = {}; }

void HouseAds::setLeaveCheck(LeaveCheck check) { leaveCheck() = std::move(check); }

void HouseAds::throughLeaveCheck(runtime::DisplayObjectContainer* over, std::function<void()> open) {
  if (!leaveCheck()) {
    runtime::trace("[house-ads] the store page stays shut: no grown-up's check is set");
    return;
  }
  leaveCheck()(over, std::move(open));
}

}  // namespace platform
