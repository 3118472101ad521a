#include "game/privacy/PolicyText.h"

#include <gtest/gtest.h>

#include <string>

namespace game::privacy {
namespace {

std::string repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

TEST(PolicyText, CleanUpTakesOneOfEachPerPassInOrder) {
  struct Case {
    std::string page, cleaned;
  };
  const Case cases[] = {
      {"a  b", "ab"},
      {"a   b", "a b"},  // one pair a pass: the third space is no pair
      {"a    b", "ab"},  // two pairs over two passes
      {"a\tb\t\tc", "abc"},
      {"x<br /><br />y", "xy"},                    // turned into one break, then that break removed
      {"x<br /><br /><br />y", "xy"},              // over two passes
      {"x< br />y", "x< br />y"},                  // not a break as written
      {"<p>  one\t two  </p>", "<p>one two</p>"},  // the tab, and both pairs of spaces
      {"a <br  /> b", "a <br/> b"},                // the pair inside the tag goes; no break is left
      {"a  <br /> <br />", "a "},                  // spaces joined to breaks: no break survives
  };
  for (const Case& c : cases) {
    EXPECT_EQ(cleanUpPolicy(c.page), c.cleaned) << c.page;
    EXPECT_EQ(cleanUpPolicyLiterally(c.page), c.cleaned) << c.page;
  }
}

TEST(PolicyText, CleanUpStopsAfterFiveHundredPasses) {
  // Each pass removes one pair of spaces: 600 pairs leave 100 of them.
  const std::string page = "a" + repeat("  ", 600) + "b";
  EXPECT_EQ(cleanUpPolicy(page), "a" + repeat("  ", 100) + "b");
  EXPECT_EQ(cleanUpPolicyLiterally(page), cleanUpPolicy(page));
  // 500 tabs and 500 breaks go in the same passes.
  EXPECT_EQ(cleanUpPolicy(repeat("\t<br />", 500) + "end"), "end");
}

TEST(PolicyText, TheKeptFirstOccurrencesGiveTheLiteralResult) {
  // Edits that make and break each other's patterns, at the start, the middle and the end.
  const std::string pieces[] = {"  ", " ", "\t", "<br />", "<br /><br />", "<br", " />", "<b", "r />", "x", "\t "};
  std::uint32_t seed = 12345;
  for (int round = 0; round < 400; ++round) {
    std::string page;
    const int n = 1 + round % 40;
    for (int i = 0; i < n; ++i) {
      seed = seed * 1664525u + 1013904223u;
      page += pieces[(seed >> 16) % std::size(pieces)];
    }
    ASSERT_EQ(cleanUpPolicy(page), cleanUpPolicyLiterally(page)) << '"' << page << '"';
  }
}

TEST(PolicyText, CutKeepsTheBodyWithItsTags) {
  struct Case {
    std::string page, cut;
  };
  const Case cases[] = {
      {"<html><head>h</head><body><p>x</p></body></html>", "<body><p>x</p></body>"},
      {"<html><p>no body tags</p></html>", "<html><p>no body tags</p></html>"},
      {"<html><head>h</head><body><p>x</p></html>", "<body><p>x</p></html>"},  // no </body>: to the end
      {"<p>x</p></body><p>after</p>", "<p>x</p></body>"},                      // no <body>: from the start
      {"</body>early<body>x</body>late</body>", "<body>x</body>"},             // the close after the open
      {"<BODY>upper</BODY>", "<BODY>upper</BODY>"},                            // tags as written
  };
  for (const Case& c : cases) EXPECT_EQ(cutToBody(c.page), c.cut) << c.page;
}

TEST(PolicyText, APolicyHasAtLeastThreeThousandCharacters) {
  EXPECT_FALSE(isUsablePolicy(""));
  EXPECT_FALSE(isUsablePolicy(std::string(2999, 'a')));
  EXPECT_TRUE(isUsablePolicy(std::string(3000, 'a')));
  // Characters, not bytes: 2999 two-byte letters are short, 3000 are enough.
  EXPECT_FALSE(isUsablePolicy(repeat("\xC3\xA9", 2999)));
  EXPECT_TRUE(isUsablePolicy(repeat("\xC3\xA9", 3000)));
  EXPECT_EQ(characterCount("\xE2\x82\xAC\xF0\x9F\x9A\x97x"), 3u);
}

TEST(PolicyText, AWordLongerThanALineMayBreakEveryFewCharacters) {
  const std::string z = "\xE2\x80\x8B";  // a zero-width space
  const std::pair<std::string, std::string> cases[] = {
      {"abcd efgh", "abcd efgh"},                      // words of the length: untouched
      {"abcdefghij", "abcd" + z + "efgh" + z + "ij"},  // every four characters
      {"<p class=\"abcdefgh\">abcdef</p>", "<p class=\"abcdefgh\">abcd" + z + "ef</p>"},  // tags are no text
      {"ab<b>cdef</b>ghi", "ab<b>cd" + z + "ef</b>gh" + z + "i"},                         // a word goes on through tags
      {"&amp;&amp;&amp;&amp;&amp;", "&amp;&amp;&amp;&amp;" + z + "&amp;"},                // an entity is one character
      {"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9" + z + "\xC3\xA9"},  // code points
      {"abcd" + z + "efgh" + z + "ij", "abcd" + z + "efgh" + z + "ij"},  // broken once, broken alike
      {"abc\tdefg\nhijk", "abc\tdefg\nhijk"},
      {"abcdefgh<unclosed", "abcd" + z + "efgh<unclosed"},
  };
  for (const auto& [html, broken] : cases) EXPECT_EQ(breakLongWords(html, 4), broken) << html;
}

}  // namespace
}  // namespace game::privacy
