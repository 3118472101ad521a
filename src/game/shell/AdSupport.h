#pragma once

namespace game {

// What the game's own controls ask of the banner ads: whether they are supported and
// showing or hiding the banner. Without an ad controller both do nothing.
struct AdSupport {
  static bool isSupported();
  static void setBannerVisible(bool visible);
};

}  // namespace game
