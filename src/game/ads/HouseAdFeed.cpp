/*
 * Polls the promotion catalogue on a repeating timer and hands the entries with loaded icons to
 * the house ads as one complete list.
 */
#include "game/ads/HouseAdFeed.h"

#include <string>
#include <vector>

#include "game/promo/GameInfo.h"
#include "game/promo/MoreGamesApp.h"
#include "game/promo/Quorvel.h"
#include "game/webgame/commonLink/AdultGate.h"
#include "platform/overlay/HouseAds.h"
#include "runtime/time/Timer.h"
#include "runtime/trace/Trace.h"

namespace game {
namespace {

void offerCatalogueAsHouseAds() {
  auto* catalogue = Quorvel::catalogue();
  if (!catalogue) return;
  std::vector<platform::HouseAd> ads;
  for (std::size_t i = 0; i < catalogue->viewList().size(); ++i) {
    auto entry = catalogue->getGameInfo(i);
    if (entry && entry->icon_loaded && entry->icon_bmp) ads.push_back({entry->title, entry->icon_bmp});
  }
  // Only the number is compared: with 3 ads held and 4 icons loaded all 4 are offered, and with 4
  // held nothing is sent. An empty list never replaces an earlier offer.
  if (ads.empty() || ads.size() == platform::HouseAds::count()) return;
  runtime::trace("[ads] house ads from the catalogue: " + std::to_string(ads.size()));
  platform::HouseAds::offer(std::move(ads));
}

}  // namespace

void startHouseAdFeed() {
  // Kept between calls, so that a second start replaces the running timer instead of adding
  // another.
  static unsigned interval = 0;
  if (interval) runtime::clearInterval(interval);
  platform::HouseAds::clear();
  // The ads' store pages open only past the grown-up's check, laid over the ad.
  platform::HouseAds::setLeaveCheck([](runtime::DisplayObjectContainer* over, std::function<void()> proceed) {
    AdultGate::ask(std::move(proceed), over);
  });
  interval = runtime::setInterval(offerCatalogueAsHouseAds, 1000);
}

}  // namespace game
