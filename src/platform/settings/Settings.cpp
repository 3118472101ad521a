#include "platform/settings/Settings.h"

#include <utility>

#include "BuildSettings.h"

namespace platform {
namespace {

struct Entry {
  const char* name;
  std::string Settings::*field;
  const char* help;
};

// Option name to field, one table so the two can never drift apart.
const std::vector<Entry>& optionTable() {
  static const std::vector<Entry> table = {
      {"--admob-android-banner", &Settings::admobAndroidBanner, "AdMob banner unit, Android"},
      {"--admob-android-interstitial", &Settings::admobAndroidInterstitial, "AdMob interstitial unit, Android"},
      {"--admob-ios-banner", &Settings::admobIosBanner, "AdMob banner unit, iOS"},
      {"--admob-ios-interstitial", &Settings::admobIosInterstitial, "AdMob interstitial unit, iOS"},
      {"--promo-game-key", &Settings::promoGameKey, "promotion service game key"},
      {"--promo-api-url", &Settings::promoApiUrl, "promotion server API address"},
      {"--promo-image-url", &Settings::promoImageUrl, "promotion server image address"},
      {"--chartboost-app-id", &Settings::chartboostAppId, "interstitial network app id"},
      {"--chartboost-app-signature", &Settings::chartboostAppSignature, "interstitial network app signature"},
      {"--privacy-policy-url", &Settings::privacyPolicyUrl, "privacy policy page"},
      {"--privacy-euzone-url", &Settings::privacyEuzoneUrl, "EU-zone query address"},
      {"--privacy-learn-more-url", &Settings::privacyLearnMoreUrl, "consent learn-more report address"},
      {"--asset-dir", &Settings::assetDir, "where the art is (DIR/art/library.json)"},
      {"--adult-check", &Settings::adultCheck, "on: a grown-up's check before a store or web page opens; off: none"},
      {"--ads", &Settings::ads, "ad services: simulated (networks of our own) or off (a platform without ads)"},
      {"--ads-child-directed", &Settings::adsChildDirected, "on: ad requests are marked child-directed; off: not"},
      {"--unmute-volume", &Settings::unmuteVolume,
       "slider: after an ad or a store the volume chosen comes back; full: full volume"},
      {"--first-play-ad", &Settings::firstPlayAd, "off: the first Play of a run shows no interstitial; on: it may"},
      {"--bubble-fade", &Settings::bubbleFade,
       "visible: a rinsed bubble that still counts never fades below clearly seen; full: it fades to nearly nothing"},
      {"--steps-panel", &Settings::stepsPanel,
       "close: the steps panel shuts whenever the step changes; stay: it stays down across a Next"},
      {"--hand-shine", &Settings::handShine,
       "on: a detail of the hand step rubbed clean shines a moment before the next; off: the next comes at once"},
      {"--tap-answers", &Settings::tapAnswers,
       "lively: the title's car and sun, the cars and padlocks without gold answer a tap; still: they do nothing"},
      {"--topper-drop", &Settings::topperDrop,
       "snap: a topper dropped near the roof goes on; exact: only one dropped on the car's shape"},
  };
  return table;
}

}  // namespace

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

std::vector<std::string> Settings::applyCommandLine(const std::vector<std::string>& args) {
  std::vector<std::string> rest;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    bool taken = false;
    for (const auto& [option, field, help] : optionTable()) {
      std::string name = option;
      if (a == name && i + 1 < args.size()) {
        this->*field = args[++i];
        taken = true;
      } else if (a.size() > name.size() && a.compare(0, name.size(), name) == 0 && a[name.size()] == '=') {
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
