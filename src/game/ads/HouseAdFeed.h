#pragma once

namespace game {

// Offers the studio's games of the promotion catalogue whose icons have come to the ad
// networks as house ads, so that a simulated network's ad shows one of them; with no
// catalogue yet the networks keep a card of their own. Once a second the feed looks for
// icons that came since, and says "[ads] house ads from the catalogue: N" when it offers.
// Their store pages open only through the grown-up's check.
void startHouseAdFeed();

}  // namespace game
