#include "platform/settings/Settings.h"

#include <utility>

#include "BuildSettings.h"

namespace platform {
namespace {

// Option name to field, one table so the two can never drift apart.
const std::vector<std::pair<const char*, std::string Settings::*>>& optionTable() {
  static const std::vector<std::pair<const char*, std::string Settings::*>> table = {
      {"--admob-android-banner", &Settings::admobAndroidBanner},
      {"--admob-android-interstitial", &Settings::admobAndroidInterstitial},
      {"--admob-ios-banner", &Settings::admobIosBanner},
      {"--admob-ios-interstitial", &Settings::admobIosInterstitial},
      {"--promo-game-key", &Settings::promoGameKey},
      {"--promo-api-url", &Settings::promoApiUrl},
      {"--promo-image-url", &Settings::promoImageUrl},
      {"--chartboost-app-id", &Settings::chartboostAppId},
      {"--chartboost-app-signature", &Settings::chartboostAppSignature},
      {"--privacy-policy-url", &Settings::privacyPolicyUrl},
      {"--privacy-euzone-url", &Settings::privacyEuzoneUrl},
      {"--privacy-learn-more-url", &Settings::privacyLearnMoreUrl},
      {"--asset-dir", &Settings::assetDir},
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
  return s;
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
    for (const auto& [option, field] : optionTable()) {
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
