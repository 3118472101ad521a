/*
 * Keeps one shared list of ads and a turn counter, handing the ads out in rotation, or a card
 * without a picture while the list is empty.
 */
#include "platform/overlay/HouseAds.h"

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

}  // namespace

void HouseAds::offer(std::vector<HouseAd> ads) {
  shelf().ads = std::move(ads);
  shelf().turn = 0;
}

HouseAd HouseAds::next() {
  auto& s = shelf();
  if (s.ads.empty()) return {"A game of the studio", nullptr};
  // With three ads, turns 0, 1, 2, 3 give ads 0, 1, 2, 0.
  return s.ads[s.turn++ % s.ads.size()];
}

std::size_t HouseAds::count() { return shelf().ads.size(); }

void HouseAds::clear() { shelf() = {}; }

}  // namespace platform
