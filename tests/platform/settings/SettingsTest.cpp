// Build settings and their command-line overrides.
#include <gtest/gtest.h>

#include "BuildSettings.h"
#include "platform/settings/Settings.h"

namespace {

using platform::Settings;

// Takes a settings object through three steps: it starts from the build's constants, command-line
// options overwrite its fields, and check() judges the result and fills in an error text.
// applyCommandLine returns the arguments it did not consume, which is how the tests tell a known
// option from an unknown one. It does not judge values: a bad one is consumed like a good one and
// refused only by check(), so the check has to come after the overrides.
TEST(BuildSettingsOverride, OptionsOfTheSameNameReplaceTheBuildValues) {
  Settings s = Settings::fromBuild();
  EXPECT_EQ(s.promoApiUrl, buildsettings::kPromoApiUrl);
  EXPECT_EQ(s.assetDir, buildsettings::kAssetDir);
  // A value may be the next argument or follow an equals sign. --admob-ios-banner stands last, so
  // no argument is left to be its value.
  auto rest = s.applyCommandLine({"--headless", "--promo-api-url", "http://127.0.0.1:9/api/",
                                  "--privacy-policy-url=http://127.0.0.1:9/p.html", "--asset-dir", "/tmp/art",
                                  "--promo-game-key", "0123456789abcdef0123456789abcdef", "--script", "x.txt",
                                  "--admob-ios-banner"});
  EXPECT_EQ(rest, (std::vector<std::string>{"--headless", "--script", "x.txt", "--admob-ios-banner"}))
      << "unknown options and an option without its value stay";
  EXPECT_EQ(s.promoApiUrl, "http://127.0.0.1:9/api/");
  EXPECT_EQ(s.privacyPolicyUrl, "http://127.0.0.1:9/p.html");
  EXPECT_EQ(s.assetDir, "/tmp/art");
  EXPECT_EQ(s.promoGameKey, "0123456789abcdef0123456789abcdef");
  // An option left without its value must not blank the field.
  EXPECT_EQ(s.admobIosBanner, buildsettings::kAdmobIosBanner);
  EXPECT_EQ(s.privacyEuzoneUrl, buildsettings::kPrivacyEuzoneUrl);
}

TEST(BuildSettingsOverride, EveryDocumentedOptionIsKnown) {
  const char* options[] = {"--admob-android-banner",
                           "--admob-android-interstitial",
                           "--admob-ios-banner",
                           "--admob-ios-interstitial",
                           "--promo-game-key",
                           "--promo-api-url",
                           "--promo-image-url",
                           "--chartboost-app-id",
                           "--chartboost-app-signature",
                           "--privacy-policy-url",
                           "--privacy-euzone-url",
                           "--privacy-learn-more-url",
                           "--asset-dir",
                           "--ads",
                           "--ads-child-directed"};
  for (const char* option : options) {
    Settings s = Settings::fromBuild();
    // An unknown option would come back, so an empty rest shows that both words were consumed.
    // That "v" is no valid choice for --ads does not matter, as check() is not called.
    EXPECT_TRUE(s.applyCommandLine({option, "v"}).empty()) << option;
  }
}

TEST(BuildSettingsCheck, EveryChoiceAddressAndFolderIsCheckedAtStart) {
  std::string error;
  EXPECT_TRUE(Settings::fromBuild().check(error)) << error;
  // Each row breaks one option and names a part of the message expected. The literal with \x01 is
  // split because a hex escape runs on through hex digits: "\x01b" would be the single byte 0x1b.
  const std::pair<std::vector<std::string>, const char*> bad[] = {
      {{"--adult-check", "maybe"}, "--adult-check takes on or off, not 'maybe'"},
      {{"--adult-check="}, "--adult-check takes on or off, not ''"},
      {{"--ads", "sometimes"}, "--ads takes simulated or off"},
      {{"--ads-child-directed", "yes"}, "--ads-child-directed takes on or off"},
      {{"--promo-api-url", ""}, "--promo-api-url takes an address"},
      {{"--promo-api-url", "file:///etc/"}, "--promo-api-url takes an address"},
      {{"--promo-image-url", "http://example.com/"}, "--promo-image-url takes an address"},
      {{"--privacy-policy-url",
        "https://a\x01"
        "b/p.html"},
       "not 'https://a\\x01b/p.html'"},
      {{"--privacy-euzone-url", "https://host/\n"}, "--privacy-euzone-url takes an address"},
      {{"--privacy-learn-more-url", "ftp://127.0.0.1/"}, "--privacy-learn-more-url takes an address"},
      {{"--asset-dir", "/nonexistent"}, "--asset-dir takes a folder holding art/library.json"},
  };
  for (const auto& [args, message] : bad) {
    Settings s = Settings::fromBuild();
    EXPECT_TRUE(s.applyCommandLine(args).empty());
    EXPECT_FALSE(s.check(error)) << args.front();
    EXPECT_NE(error.find(message), std::string::npos) << error;
  }
  Settings good = Settings::fromBuild();
  good.applyCommandLine({"--promo-api-url", "http://127.0.0.1:9/", "--promo-image-url", "https://images.example/",
                         "--adult-check", "off", "--ads", "off", "--privacy-policy-url", "http://[::1]:8/p.html"});
  EXPECT_TRUE(good.check(error)) << error;
}

}  // namespace
