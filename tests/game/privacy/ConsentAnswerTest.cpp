/*
 * Checks how the server's consent answer, a JSON text, is turned into a decision to show the bar
 * and the texts to put in it. One test covers the decision and the problem reported when it is
 * negative; the other covers the texts, which can be dropped one by one without changing the
 * decision.
 */
#include "game/privacy/ConsentAnswer.h"

#include <gtest/gtest.h>

#include <string>

namespace game::privacy {
namespace {

TEST(ConsentAnswer, OnlyAnObjectWhoseAnsIsSetShowsTheBar) {
  struct Case {
    std::string answer;
    bool inZone;
    std::string problem;
  };
  // The value of ans is judged loosely: 1 and "yes" count as set, while 0, "", null and a missing
  // key all read as false. In the last row ans is true, but the object around kMaxAnswerDepth
  // arrays makes one level too many, and the whole answer is rejected.
  const Case cases[] = {
      {R"({"ans":true})", true, ""},
      {R"({"ans":1})", true, ""},
      {R"({"ans":"yes"})", true, ""},
      {R"({"ans":false})", false, "ans is false"},
      {R"({"ans":0})", false, "ans is false"},
      {R"({"ans":""})", false, "ans is false"},
      {R"({"ans":null})", false, "ans is false"},
      {R"({"text_msg":"hi"})", false, "ans is false"},
      {R"([{"ans":true}])", false, "not an object"},
      {R"("ans")", false, "not an object"},
      {"<html><body>error</body></html>", false, "not JSON"},
      {"", false, "not JSON"},
      {R"({"ans":true,"x":)" + std::string(kMaxAnswerDepth, '[') + std::string(kMaxAnswerDepth, ']') + "}", false,
       "nested deeper than " + std::to_string(kMaxAnswerDepth)},
  };
  for (const Case& c : cases) {
    const ConsentAnswer a = readConsentAnswer(c.answer);
    EXPECT_EQ(a.inZone, c.inZone) << c.answer;
    EXPECT_EQ(a.problem, c.problem) << c.answer;
  }
}

TEST(ConsentAnswer, TextsThatAreNoTextsOrTooLongAreNotGiven) {
  const ConsentAnswer full = readConsentAnswer(
      R"({"ans":true,"text_msg":"We keep \u00e9 data.","learn_more_msg":"Read","learn_more_link":"https://x.example/r","okay_button_msg":"Fine"})");
  EXPECT_EQ(full.message, "We keep \xC3\xA9 data.");
  EXPECT_EQ(full.linkWords, "Read");
  EXPECT_EQ(full.reportAddress, "https://x.example/r");
  EXPECT_EQ(full.okayText, "Fine");

  const ConsentAnswer odd =
      readConsentAnswer(R"({"ans":true,"text_msg":42,"learn_more_msg":["Read"],"okay_button_msg":null})");
  // Texts of a wrong type become empty without being listed as refused, and the bar is still
  // shown.
  EXPECT_TRUE(odd.inZone);
  EXPECT_EQ(odd.message, "");
  EXPECT_EQ(odd.linkWords, "");
  EXPECT_EQ(odd.okayText, "");
  EXPECT_TRUE(odd.refused.empty());

  // A message of exactly the limit is kept whole; button words one character over are emptied
  // rather than cut, and refused names their key.
  const std::string longest(kMaxMessageChars, 'm');
  const ConsentAnswer edge = readConsentAnswer(R"({"ans":true,"text_msg":")" + longest + R"(","okay_button_msg":")" +
                                               std::string(kMaxWordsChars + 1, 'o') + R"("})");
  EXPECT_EQ(edge.message, longest);
  EXPECT_EQ(edge.okayText, "");
  ASSERT_EQ(edge.refused.size(), 1u);
  EXPECT_NE(edge.refused[0].find("okay_button_msg"), std::string::npos);
}

}  // namespace
}  // namespace game::privacy
