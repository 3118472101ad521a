#pragma once
#include <string>

namespace platform {

// Every word that the screens meant for grown-ups show: the grown-up's check before
// anything leaves the game, and the ad card with its install button. They stand here
// together so that they can be put into the player's language together; the child's
// own screens carry no words.
struct GrownUpWords {
  // The grown-up's check.
  std::string checkAsk = "Grown-ups: add up, enter the answer, then tap the tick";
  std::string checkWait = "Not quite. A new sum comes in a moment.";
  // The ad card.
  std::string adBadge = "Ad";
  std::string adInstall = "Install";

  // The words in force.
  static const GrownUpWords& current();
};

}  // namespace platform
