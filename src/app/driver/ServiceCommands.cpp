/*
 * Carries out the ads, adnetwork and rating commands on the scripted services. runServiceCommand
 * picks the service by the command's text and gets it through scripted(); the two ad services then
 * share adCommand, which either presses a button on the open screen or plans an outcome. It relies
 * on parseService having checked the words.
 */
#include "app/driver/ServiceCommands.h"

#include "platform/adnetwork/impl/ScriptedInterstitialNetwork.h"
#include "platform/ads/impl/ScriptedAdService.h"
#include "platform/rating/impl/ScriptedRatingService.h"

namespace app::driver {
namespace {

// Gives null with the reason set when the layer has no service chosen or the chosen one is of
// another class. chosen() is asked before instance() is touched.
template <class Scripted, class Layer>
Scripted* scripted(const char* what, std::string& reason) {
  auto* s = Layer::chosen() ? dynamic_cast<Scripted*>(&Layer::instance()) : nullptr;
  if (!s) reason = std::string("the ") + what + " is not scripted in this run (ads off?)";
  return s;
}

bool press(platform::ForeignScreen* screen, const std::string& button, std::string& reason) {
  if (!screen) {
    reason = "no ad is up";
    return false;
  }
  // Anything but "close" and "click" counts as back; adCommand passes no other word.
  bool pressed = button == "close"   ? screen->pressClose()
                 : button == "click" ? screen->pressInstall()
                                     : screen->pressBack();
  if (pressed) return true;
  if (button == "close")
    reason = screen->onStorePage() ? "the store page is up: back leaves it" : "the close button is not up yet";
  else if (button == "click") reason = "the store page is up already";
  else reason = "no store page is up";
  return false;
}

template <class Service>
bool adCommand(Service& service, const Command& cmd, std::string& reason) {
  // words must not be empty here.
  const std::string& first = cmd.words.front();
  if (first == "close" || first == "click" || first == "back") return press(service.screen(), first, reason);
  auto outcome = platform::AdOutcome::parse(cmd.words, reason);
  if (!outcome) return false;
  service.plan(*outcome);
  return true;
}

}  // namespace

bool runServiceCommand(const Command& cmd, std::string& reason) {
  if (cmd.text == "ads") {
    auto* s = scripted<platform::ScriptedAdService, platform::AdService>("ad service", reason);
    // When `s` is null the reason is already set, and adCommand is not called.
    return s && adCommand(*s, cmd, reason);
  }
  if (cmd.text == "adnetwork") {
    auto* s =
        scripted<platform::ScriptedInterstitialNetwork, platform::InterstitialNetwork>("interstitial network", reason);
    return s && adCommand(*s, cmd, reason);
  }
  // Whatever is neither ads nor adnetwork ends up here as rating.
  auto* s = scripted<platform::ScriptedRatingService, platform::RatingService>("rating prompt", reason);
  if (!s) return false;
  s->setOnline(cmd.words.front() == "online");
  return true;
}

}  // namespace app::driver
