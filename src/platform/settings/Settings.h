#pragma once
#include <string>
#include <vector>

namespace platform {

// The app's configuration: the values fixed at build time (cmake/Settings.cmake), each
// overridable at run time by the command-line option of the same name.
struct Settings {
  std::string admobAndroidBanner;        // --admob-android-banner
  std::string admobAndroidInterstitial;  // --admob-android-interstitial
  std::string admobIosBanner;            // --admob-ios-banner
  std::string admobIosInterstitial;      // --admob-ios-interstitial
  std::string promoGameKey;              // --promo-game-key
  std::string promoApiUrl;               // --promo-api-url
  std::string promoImageUrl;             // --promo-image-url
  std::string chartboostAppId;           // --chartboost-app-id
  std::string chartboostAppSignature;    // --chartboost-app-signature
  std::string privacyPolicyUrl;          // --privacy-policy-url
  std::string privacyEuzoneUrl;          // --privacy-euzone-url
  std::string privacyLearnMoreUrl;       // --privacy-learn-more-url
  std::string assetDir;                  // --asset-dir
  std::string adultCheck;                // --adult-check: "on" (a grown-up's check before a store opens) or "off"
  std::string ads;                       // --ads: "simulated" (networks of our own) or "off" (no ads)
  std::string adsChildDirected;          // --ads-child-directed: "on" (requests marked child-directed) or "off"
  std::string unmuteVolume;              // --unmute-volume: "slider" (back to the volume chosen after a mute) or "full"
  std::string firstPlayAd;  // --first-play-ad: "off" (the first Play of a run shows no interstitial) or "on"
  // How the rules of play meet small children (each second word keeps the stricter rule):
  std::string bubbleFade;  // --bubble-fade: "visible" (a bubble that still counts stays clearly seen) or "full"
  std::string stepsPanel;  // --steps-panel: "close" (the panel shuts whenever the step changes) or "stay"
  std::string handShine;   // --hand-shine: "on" (a detail rubbed clean shines before the next) or "off"
  std::string tapAnswers;  // --tap-answers: "lively" (things with nothing else to do answer a tap) or "still"
  std::string topperDrop;  // --topper-drop: "snap" (a topper let go near the roof goes on) or "exact"
  std::string driveBumps;  // --drive-bumps: "gentle" (a bump slows the car into a free lane) or "restart"

  // The process-wide settings, starting from the build's values.
  static Settings& instance();
  // The build's values alone.
  static Settings fromBuild();

  // The options it knows, with what each sets (for --help and usage errors).
  struct Option {
    const char* name;
    const char* help;
  };
  static std::vector<Option> options();

  // Takes the options it knows ("--name value" or "--name=value") and returns the other
  // arguments in their order. An option it knows without a value is left in the rest.
  std::vector<std::string> applyCommandLine(const std::vector<std::string>& args);
  // Whether every value is one its option takes (each word of a choice, each address as
  // requests are held to, the art folder), so that a bad one ends the program at start;
  // false with `error` naming the first bad one.
  bool check(std::string& error) const;
};

}  // namespace platform
