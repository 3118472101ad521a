// Device facts: the language code from the locale, the screen and tablet rule, the
// packaging descriptor, and the overrides.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/device/Device.h"
#include "platform/support/Environment.h"

namespace {

using platform::Device;

// The tests check what Device reports about language, screen and packaging, first from the
// environment or the machine and then from values planted by the test. Device::overrides() is one
// set of values shared by the whole process, so the fixture resets it after each test; otherwise a
// language or screen size set here would reach later tests. A test writes a field there, or goes
// through applyCommandLine, and then reads the getters.
class DeviceFacts : public ::testing::Test {
 protected:
  void TearDown() override { Device::overrides() = {}; }
};

TEST_F(DeviceFacts, LanguageCodeComesFromTheLocale) {
  // Encoding and modifier are dropped and the language part is lowercased, so ES_mx@euro gives es.
  // Chinese is the exception: the region picks the script variant, HK goes with TW, and a bare zh
  // means zh-CN. C, POSIX and an empty locale fall back to en.
  const std::pair<const char*, const char*> cases[] = {
      {"en_US.UTF-8", "en"},   {"de_DE", "de"},    {"pt_BR.UTF-8", "pt"}, {"zh_CN.UTF-8", "zh-CN"},
      {"zh_TW.Big5", "zh-TW"}, {"zh_HK", "zh-TW"}, {"zh", "zh-CN"},       {"C", "en"},
      {"POSIX", "en"},         {"", "en"},         {"sv", "sv"},          {"ES_mx@euro", "es"},
  };
  for (const auto& [locale, code] : cases) EXPECT_EQ(Device::languageFromLocale(locale), code) << locale;
}

TEST_F(DeviceFacts, LanguageFollowsLcAllThenLang) {
  platformtest::EnvironmentScope noList{{"LANGUAGE", nullptr}};  // it would come first
  const char* oldAll = std::getenv("LC_ALL");
  // The text is copied because the setenv below may invalidate the pointer from getenv. After that
  // oldAll only tells whether the variable was set.
  std::string savedAll = oldAll ? oldAll : "";
  setenv("LC_ALL", "fr_FR.UTF-8", 1);
  EXPECT_EQ(Device::language(), "fr");
  // LC_ALL still says French here, so ja shows that the override wins over the environment.
  Device::overrides().language = "ja";
  EXPECT_EQ(Device::language(), "ja");
  if (oldAll) setenv("LC_ALL", savedAll.c_str(), 1);
  else unsetenv("LC_ALL");
}

TEST_F(DeviceFacts, TheLanguageListIsReadAsTheDesktopReadsIt) {
  struct Case {
    const char* language;  // LANGUAGE
    const char* all;       // LC_ALL
    const char* lang;      // LANG
    std::vector<std::string> codes;
  };
  // LANGUAGE comes before LC_ALL, which comes before LANG; an empty LANGUAGE counts as not set.
  // Entries are reduced to codes before duplicates go, so de_AT:fr_FR:de gives de, fr.
  const Case cases[] = {
      {"de", nullptr, "en_US.UTF-8", {"de"}},
      {"de_AT:fr_FR:de", nullptr, "en_US.UTF-8", {"de", "fr"}},
      {"zh_TW:en", nullptr, nullptr, {"zh-TW", "en"}},
      {"", nullptr, "pt_BR.UTF-8", {"pt"}},
      {nullptr, "sv_SE.UTF-8", "en_US.UTF-8", {"sv"}},
      {nullptr, nullptr, "C", {"en"}},
      {nullptr, nullptr, nullptr, {"en"}},
  };
  for (const auto& c : cases) {
    // LC_MESSAGES is cleared as well, so that a value from the machine running the test cannot
    // decide a case.
    platformtest::EnvironmentScope env{
        {"LANGUAGE", c.language}, {"LC_ALL", c.all}, {"LC_MESSAGES", nullptr}, {"LANG", c.lang}};
    SCOPED_TRACE(std::string("LANGUAGE=") + (c.language ? c.language : "(unset)") + " LANG=" + (c.lang ? c.lang : ""));
    EXPECT_EQ(Device::languages(), c.codes);
    // The single language is the first of the list, so the list must not be empty even with
    // nothing set.
    EXPECT_EQ(Device::language(), c.codes.front());
  }
  platformtest::EnvironmentScope env{{"LANGUAGE", "de"}};
  Device::overrides().language = "ja";
  EXPECT_EQ(Device::languages(), std::vector<std::string>{"ja"}) << "the command line's language is the whole list";
}

TEST_F(DeviceFacts, TabletsHaveADiagonalOfSevenInchesOrMore) {
  EXPECT_GT(Device::screenResolutionX(), 0);
  EXPECT_GT(Device::screenInches(), 0);
  for (auto [inches, tablet] : {std::pair{6.9, false}, std::pair{7.0, true}, std::pair{10.1, true}}) {
    Device::overrides().screenInches = inches;
    EXPECT_EQ(Device::isTablet(), tablet) << inches;
  }
}

TEST_F(DeviceFacts, DescriptorGivesIdVersionAndContent) {
  // These three run before the descriptor is overridden, so they check the values present without
  // one.
  EXPECT_FALSE(Device::appId().empty());
  EXPECT_FALSE(Device::appVersion().empty());
  EXPECT_FALSE(Device::mainContentFile().empty());
  Device::overrides().descriptor =
      "<?xml version=\"1.0\"?><package><id>com.studio.test</id><version> 2.3.4 </version>"
      "<window><content>CarWash_Amazon</content></window></package>";
  EXPECT_EQ(Device::appId(), "com.studio.test");
  EXPECT_EQ(Device::appVersion(), "2.3.4");
  EXPECT_EQ(Device::mainContentFile(), "CarWash_Amazon");
  EXPECT_EQ(Device::descriptorField("<broken", "id"), "");
  EXPECT_EQ(
      Device::descriptorField("<!DOCTYPE p [<!ENTITY x SYSTEM \"file:///etc/hostname\">]><p><id>&x;</id></p>", "id"),
      "")
      << "external entities are not read";
}

TEST_F(DeviceFacts, CommandLineOverridesAreTakenAndTheRestKept) {
  // A recognised option is taken together with its value; what is left keeps its order, so --fps
  // and its 30 both come back.
  auto rest = Device::applyCommandLine({"--headless", "--language", "zh-TW", "--screen", "800x480", "--screen-inches",
                                        "4.5", "--manufacturer", "Android Test", "--fps", "30"});
  EXPECT_EQ(rest, (std::vector<std::string>{"--headless", "--fps", "30"}));
  EXPECT_EQ(Device::language(), "zh-TW");
  EXPECT_EQ(Device::screenResolutionX(), 800);
  EXPECT_EQ(Device::screenResolutionY(), 480);
  EXPECT_FALSE(Device::isTablet());
  EXPECT_NE(Device::manufacturer().find("Android"), std::string::npos);
}

}  // namespace
