#pragma once
#include <string>

namespace platform {

// Every word that the screens meant for grown-ups show: the window's title, the grown-up's
// check before anything leaves the game, the ad card with its install button and the
// store page, the rating dialog, the consent bar's own words, the policy viewer's connect
// message and the privacy link. The game puts the words of the player's language in
// force at start (game::GrownUpLanguage); until then they are English. The child's own
// screens carry no words.
struct GrownUpWords {
  // The language of the words, as HTTP and the desktop name it ("en-US", "de", "pt-BR").
  std::string language = "en-US";
  std::string windowTitle = "Car Wash";
  // The grown-up's check.
  std::string checkAsk = "Grown-ups: add up, enter the answer, then tap the tick";
  std::string checkWait = "Not quite. A new sum comes in a moment.";
  // The ad card, and the store page a grown-up reaches.
  std::string adBadge = "Ad";
  std::string adInstall = "Install";
  std::string storeRate = "Rate this game";
  // The rating dialog.
  std::string rateTitle = "RATE US";
  std::string rateMessage = "Rate and/or Comment this game if you like it!";
  std::string rateNow = "Rate Now";
  std::string rateLater = "Not Now";
  std::string rateNever = "Don't ask again";
  // The consent bar's own message, link words and button, where the server gives none.
  std::string consentMessage =
      "We keep your child's progress on this device. To show our other games, we send our server a lasting "
      "device code made on this device, the list of our games on it, and which of them were shown or tapped. "
      "Ads are asked for as ads for children, without the advertising identifier.";
  std::string consentLink = "Learn More";
  std::string consentOkay = "Okay";
  // The policy viewer without a policy, and the title's link to it.
  std::string policyConnect = "Please connect to Internet to read our Privacy Rules";
  std::string privacyLink = "Privacy";

  // The words in force.
  static const GrownUpWords& current();
  static void use(GrownUpWords words);
};

}  // namespace platform
