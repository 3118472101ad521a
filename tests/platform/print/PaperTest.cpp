// The paper a print goes on: Letter where the user's locale is of a territory that uses
// it, A4 everywhere else, read as the C library reads the locale for paper.
#include <gtest/gtest.h>

#include <string>

#include "platform/print/Paper.h"
#include "platform/support/Environment.h"

namespace {

using platform::Paper;

TEST(Paper, TheLocalesTerritoryChoosesLetterOrA4) {
  struct Case {
    const char* locale;
    const char* paper;
  };
  const Case cases[] = {
      {"en_US.UTF-8", "Letter"},
      {"fr_CA", "Letter"},
      {"es_MX.UTF-8@mod", "Letter"},
      {"fil_PH", "Letter"},
      {"en_GB.UTF-8", "A4"},
      {"de_DE.UTF-8", "A4"},
      {"pt_BR", "A4"},
      {"C.UTF-8", "A4"},
      {"POSIX", "A4"},
      {"en", "A4"},
      {"", "A4"},
      {"US", "A4"},
  };
  for (const Case& c : cases) EXPECT_STREQ(Paper::forLocale(c.locale).name, c.paper) << "'" << c.locale << "'";
  EXPECT_DOUBLE_EQ(Paper::letter().width, 612);
  EXPECT_DOUBLE_EQ(Paper::a4().landscape().width, Paper::a4().height);
}

TEST(Paper, LcAllThenLcPaperThenLangAreRead) {
  {
    platformtest::EnvironmentScope env{{"LC_ALL", "en_US.UTF-8"}, {"LC_PAPER", "de_DE.UTF-8"}, {"LANG", "de_DE"}};
    EXPECT_STREQ(Paper::ofUser().name, "Letter");
  }
  {
    platformtest::EnvironmentScope env{{"LC_ALL", ""}, {"LC_PAPER", "en_CA.UTF-8"}, {"LANG", "de_DE"}};
    EXPECT_STREQ(Paper::ofUser().name, "Letter");
  }
  {
    platformtest::EnvironmentScope env{{"LC_ALL", nullptr}, {"LC_PAPER", nullptr}, {"LANG", "en_GB.UTF-8"}};
    EXPECT_STREQ(Paper::ofUser().name, "A4");
  }
  platformtest::EnvironmentScope none{{"LC_ALL", nullptr}, {"LC_PAPER", nullptr}, {"LANG", nullptr}};
  EXPECT_STREQ(Paper::ofUser().name, "A4");
}

}  // namespace
