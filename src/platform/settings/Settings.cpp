/*
 * Holds the configuration as plain strings and judges them against one table of options. Values
 * start from the build's constants, the command line may replace them in place, and a separate
 * check then walks the table and reports the first value its row refuses. Arguments are stored
 * unjudged, so the check belongs after the command line has been taken in and before the values
 * are used. The process-wide copy is shared, and callers can change it through the reference they
 * get.
 */
#include "platform/settings/Settings.h"

#include <glib.h>

#include <algorithm>
#include <utility>

#include "BuildSettings.h"
#include "platform/net/Http.h"

namespace platform {
namespace {

// A rule of a value other than a choice of words; an empty `why` when it is good.
using Check = std::string (*)(const std::string& value);

// The rule every request is held to (Http::allowedAddress), checked before the first one.
std::string address(const std::string& v) {
  return Http::allowedAddress(v) ? "" : "takes an address: https, or http only on this machine";
}

// Looks for the library file itself, so an existing folder without it is refused too. The path is
// joined as plain text: "data" tests "data/art/library.json" from the working directory, and an
// empty value tests "/art/library.json" from the root.
std::string artFolder(const std::string& v) {
  return g_file_test((v + "/art/library.json").c_str(), G_FILE_TEST_IS_REGULAR)
             ? ""
             : "takes a folder holding art/library.json";
}

// An option, its field and what its value must be: one of `words` when there are any
// (the first is the build's default), and whatever `check` asks.
struct Entry {
  const char* name;
  // A pointer to member, so a row belongs to no one Settings object: the parser writes and the
  // check reads through this->*field.
  std::string Settings::*field;
  const char* help;
  std::vector<std::string> words = {};
  Check check = nullptr;

  // Gives the reason a value is refused, worded to follow the option's name, or an empty text when
  // it is good. Words must match exactly, case included; a row with neither words nor check
  // accepts anything, even an empty text.
  std::string why(const std::string& v) const {
    if (!words.empty() && std::find(words.begin(), words.end(), v) == words.end()) {
      std::string out = "takes";
      // The separator goes before each word: a space for the first, "or" for the last, a comma
      // between. The words a, b, c give "takes a, b or c".
      for (std::size_t i = 0; i < words.size(); ++i)
        out += (i == 0 ? " " : i + 1 == words.size() ? " or " : ", ") + words[i];
      return out;
    }
    return check ? check(v) : std::string();
  }
};

// Option name to field and rule, one table so they can never drift apart.
const std::vector<Entry>& optionTable() {
  // Row order decides which bad value is reported first. The members are also unpacked by position
  // in applyCommandLine, so a member added to Entry must be added there.
  static const std::vector<Entry> table = {
      {"--admob-android-banner", &Settings::admobAndroidBanner, "AdMob banner unit, Android"},
      {"--admob-android-interstitial", &Settings::admobAndroidInterstitial, "AdMob interstitial unit, Android"},
      {"--admob-ios-banner", &Settings::admobIosBanner, "AdMob banner unit, iOS"},
      {"--admob-ios-interstitial", &Settings::admobIosInterstitial, "AdMob interstitial unit, iOS"},
      {"--promo-game-key", &Settings::promoGameKey, "promotion service game key"},
      {"--promo-api-url", &Settings::promoApiUrl, "promotion server API address", {}, address},
      {"--promo-image-url", &Settings::promoImageUrl, "promotion server image address", {}, address},
      {"--chartboost-app-id", &Settings::chartboostAppId, "interstitial network app id"},
      {"--chartboost-app-signature", &Settings::chartboostAppSignature, "interstitial network app signature"},
      {"--privacy-policy-url", &Settings::privacyPolicyUrl, "privacy policy page", {}, address},
      {"--privacy-euzone-url", &Settings::privacyEuzoneUrl, "EU-zone query address", {}, address},
      {"--privacy-learn-more-url", &Settings::privacyLearnMoreUrl, "consent learn-more report address", {}, address},
      {"--asset-dir", &Settings::assetDir, "where the art is (DIR/art/library.json)", {}, artFolder},
      {"--adult-check",
       &Settings::adultCheck,
       "on: a grown-up's check before a store or web page opens; off: none",
       {"on", "off"}},
      {"--ads",
       &Settings::ads,
       "ad services: simulated (networks of our own) or off (a platform without ads)",
       {"simulated", "off"}},
      {"--ads-child-directed",
       &Settings::adsChildDirected,
       "on: ad requests are marked child-directed; off: not",
       {"on", "off"}},
      {"--unmute-volume",
       &Settings::unmuteVolume,
       "slider: after an ad or a store the volume chosen comes back; full: full volume",
       {"slider", "full"}},
      {"--first-play-ad",
       &Settings::firstPlayAd,
       "off: the first Play of a run shows no interstitial; on: it may",
       {"off", "on"}},
      {"--bubble-fade",
       &Settings::bubbleFade,
       "visible: a rinsed bubble that still counts never fades below clearly seen; full: it fades to nearly nothing",
       {"visible", "full"}},
      {"--steps-panel",
       &Settings::stepsPanel,
       "close: the steps panel shuts whenever the step changes; stay: it stays down across a Next",
       {"close", "stay"}},
      {"--hand-shine",
       &Settings::handShine,
       "on: a detail of the hand step rubbed clean shines a moment before the next; off: the next comes at once",
       {"on", "off"}},
      {"--tap-answers",
       &Settings::tapAnswers,
       "lively: the title's car and sun, the cars and padlocks without gold answer a tap; still: they do nothing",
       {"lively", "still"}},
      {"--topper-drop",
       &Settings::topperDrop,
       "snap: a topper dropped near the roof goes on; exact: only one dropped on the car's shape",
       {"snap", "exact"}},
      {"--drive-bumps",
       &Settings::driveBumps,
       "gentle: a bump on the road glows the car, eases it into a free lane and slows it, and the run goes on; "
       "restart: the run starts over",
       {"gentle", "restart"}},
  };
  return table;
}

// For a message: control bytes as \xNN, so the line stays one line.
std::string shown(const std::string& v) {
  std::string out;
  // Unsigned, since a plain char may be negative: bytes from 0x80 up would then count as below
  // 0x20, and UTF-8 letters would be escaped. A newline, 0x0a, becomes \x0a.
  for (unsigned char c : v) {
    if (c < 0x20 || c == 0x7f) {
      static const char* hex = "0123456789abcdef";
      out += "\\x";
      out += hex[c >> 4];
      out += hex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

}  // namespace

// The fields are copied one by one, apart from the table: a new row also needs its line here, or
// its field starts empty and a choice of words fails the check.
Settings Settings::fromBuild() {
  Settings s;
  s.admobAndroidBanner = buildsettings::kAdmobAndroidBanner;
  s.admobAndroidInterstitial = buildsettings::kAdmobAndroidInterstitial;
  s.admobIosBanner = buildsettings::kAdmobIosBanner;
  s.admobIosInterstitial = buildsettings::kAdmobIosInterstitial;
  s.promoGameKey = buildsettings::kPromoGameKey;
  s.promoApiUrl = buildsettings::kPromoApiUrl;
  s.promoImageUrl = buildsettings::kPromoImageUrl;
  s.chartboostAppId = buildsettings::kChartboostAppId;
  s.chartboostAppSignature = buildsettings::kChartboostAppSignature;
  s.privacyPolicyUrl = buildsettings::kPrivacyPolicyUrl;
  s.privacyEuzoneUrl = buildsettings::kPrivacyEuzoneUrl;
  s.privacyLearnMoreUrl = buildsettings::kPrivacyLearnMoreUrl;
  s.assetDir = buildsettings::kAssetDir;
  s.adultCheck = buildsettings::kAdultCheck;
  s.ads = buildsettings::kAds;
  s.adsChildDirected = buildsettings::kAdsChildDirected;
  s.unmuteVolume = buildsettings::kUnmuteVolume;
  s.firstPlayAd = buildsettings::kFirstPlayAd;
  s.bubbleFade = buildsettings::kBubbleFade;
  s.stepsPanel = buildsettings::kStepsPanel;
  s.handShine = buildsettings::kHandShine;
  s.tapAnswers = buildsettings::kTapAnswers;
  s.topperDrop = buildsettings::kTopperDrop;
  s.driveBumps = buildsettings::kDriveBumps;
  return s;
}

std::vector<Settings::Option> Settings::options() {
  std::vector<Option> out;
  for (const auto& e : optionTable()) out.push_back({e.name, e.help});
  return out;
}

Settings& Settings::instance() {
  static Settings s = fromBuild();
  return s;
}

// Leaves error untouched when all values are good. With ads set to "none" the message reads: --ads
// takes simulated or off, not 'none'.
bool Settings::check(std::string& error) const {
  for (const auto& entry : optionTable()) {
    const std::string why = entry.why(this->*entry.field);
    if (why.empty()) continue;
    error = std::string(entry.name) + " " + why + ", not '" + shown(this->*entry.field) + "'";
    return false;
  }
  return true;
}

std::vector<std::string> Settings::applyCommandLine(const std::vector<std::string>& args) {
  std::vector<std::string> rest;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    bool taken = false;
    for (const auto& [option, field, help, words, rule] : optionTable()) {
      std::string name = option;
      // The next argument is the value whatever it looks like: "--ads --bubble-fade" stores
      // "--bubble-fade" in ads. The step of i keeps the outer loop from meeting that value again.
      // A repeated option overwrites the earlier value.
      if (a == name && i + 1 < args.size()) {
        this->*field = args[++i];
        taken = true;
      } else if (a.size() > name.size() && a.compare(0, name.size(), name) == 0 && a[name.size()] == '=') {
        // In "--ads=off" the name fills places 0 to 4, the equals sign is at 5 and the value
        // starts at 6. "--ads-child-directed=on" has a hyphen at 5, so the --ads row passes it by.
        // "--ads=" stores an empty text.
        this->*field = a.substr(name.size() + 1);
        taken = true;
      }
      if (taken) break;
    }
    if (!taken) rest.push_back(a);
  }
  return rest;
}

}  // namespace platform
