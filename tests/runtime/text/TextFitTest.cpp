/*
 * Checks the search for a font size, counting down from a start size, at which a text fits a box
 * within a number of lines. The table test sends each request through fitText and through
 * fitTextOneSizeAtATime and demands equal answers, so the plain stepwise search is the reference
 * for the fast one. The other tests pin down what that comparison cannot show: the result on a
 * real field, where scripts without blanks may break, and what comes back when no size fits. The
 * answer carries the text with its line breaks put in, ready for applyFit.
 */
#include <gtest/gtest.h>

#include "runtime/text/TextField.h"
#include "runtime/text/TextFit.h"

namespace runtime {
namespace {

constexpr const char* kConsent =
    "By continuing to browse our website, you consent to use cookies. We use both internal and third party "
    "cookies to improve, analyze and share your informations. Learn More";

// A consent message in Japanese and one in Thai: no blanks between words.
constexpr const char* kJapanese =
    "このゲームでは、お子さまの進み具合をこの端末に保存します。くわしくは「詳しく見る」をご覧ください。詳しく見る";
constexpr const char* kThai = "เกมนี้เก็บความคืบหน้าของลูกไว้ในเครื่องนี้ ดูรายละเอียดได้ที่ อ่านเพิ่มเติม";

constexpr const char* k200 =
    "wash the little red car with foam and bubbles today wash the little red car with foam and bubbles today "
    "wash the little red car with foam and bubbles today wash the little red car with foam and 1234";
constexpr const char* k250 =
    "We and our partners use cookies to keep the game running, to remember your settings and to count how "
    "often it is played. Nothing is used to show ads chosen for a child. A grown-up can change this at any "
    "time from the settings of the game. Thank you!";

// Rows are filled by position, and the last three members have defaults, so a row may stop after
// the widening factor.
struct FitCase {
  const char* name;
  std::string text;
  double width, height;
  int maxLines, startSize;
  double widen;
  bool bold = true;
  bool wrap = false;
  // One pass tries one size, so this bounds how far below startSize the search may go; 1 tests the
  // start size alone.
  int maxPasses = 100;
};

TEST(TextFit, SameResultAsOneSizeAtATime) {
  const FitCase cases[] = {
      {"fits at once", "Install", 200, 60, 1, 20, 1},
      {"shrinks on one line", "MORE GAMES", 120, 40, 1, 40, 1},
      {"three lines", kConsent, 700, 200, 3, 48, 1},
      {"height bound", kConsent, 900, 50, 3, 48, 1},
      {"widened", "lebih banyak permainan untuk anak", 200, 80, 2, 30, 1.1},
      {"breaks in the text", "first line\nsecond line is longer", 150, 100, 3, 30, 1},
      {"word too wide at large sizes", "Nainstalujte", 60, 40, 1, 30, 1},
      {"never fits", "Supercalifragilistic", 20, 10, 1, 15, 1},
      {"cjk without spaces", "\xE6\x9B\xB4\xE5\xA4\x9A\xE6\xB8\xB8\xE6\x88\x8F \xE6\x96\xB0", 60, 60, 2, 40, 1},
      {"arabic",
       "\xD8\xA7\xD9\x84\xD9\x85\xD8\xB2\xD9\x8A\xD8\xAF \xD9\x85\xD9\x86 "
       "\xD8\xA7\xD9\x84\xD8\xA3\xD9\x84\xD8\xB9\xD8\xA7\xD8\xA8 ",
       90, 60, 2, 30, 1},
      {"thai",
       "\xE0\xB9\x80\xE0\xB8\x81\xE0\xB8\xA1 "
       "\xE0\xB9\x80\xE0\xB8\x9E\xE0\xB8\xB4\xE0\xB9\x88\xE0\xB8\xA1\xE0\xB9\x80\xE0\xB8\x95\xE0\xB8\xB4\xE0\xB8\xA1",
       70, 60, 2, 30, 1},
      {"japanese into three lines", kJapanese, 500, 160, 3, 40, 1},
      {"japanese with a latin word", "ゲームをPlayStationのように楽しむ", 120, 120, 3, 30, 1},
      {"thai into three lines", kThai, 300, 160, 3, 40, 1},
      {"wrapping field", "a field that wraps by itself", 100, 80, 3, 30, 1, false, true},
      {"double spaces and trailing blank", "baru  sekali ", 50, 60, 2, 30, 1, false},
      // Where the widths measured once are furthest from the real ones: kerned pairs,
      // long texts over many sizes, a widened box, a single size.
      {"kerned pairs", "AVAVAV WAVE To Ta LTA Yo", 150, 90, 2, 40, 1},
      {"200 characters into three lines", k200, 420, 120, 3, 40, 1},
      {"250 characters at 48 points", k250, 980, 150, 3, 48, 1, false},
      {"widened much", kConsent, 600, 160, 3, 44, 1.3},
      {"one size only", kConsent, 500, 100, 3, 20, 1, true, false, 1},
  };
  for (const FitCase& c : cases) {
    TextFitRequest r;
    r.text = c.text;
    r.format.bold = c.bold;
    r.boxWidth = c.width;
    r.boxHeight = c.height;
    r.maxLines = c.maxLines;
    r.startSize = c.startSize;
    r.widen = c.widen;
    r.wordWrap = c.wrap;
    r.maxPasses = c.maxPasses;
    // Both searches get the very same request, so a difference can only come from the search
    // itself.
    const TextFit expected = fitTextOneSizeAtATime(r);
    const TextFit fast = fitText(r);
    EXPECT_EQ(fast.size, expected.size) << c.name;
    EXPECT_EQ(fast.text, expected.text) << c.name;
    EXPECT_EQ(fast.lines, expected.lines) << c.name;
    EXPECT_EQ(fast.fitted, expected.fitted) << c.name;
    // Compared exactly, without a tolerance: the fast search may estimate on its way, but what it
    // reports must equal the reference's measurement.
    EXPECT_EQ(fast.textWidth, expected.textWidth) << c.name;
    EXPECT_EQ(fast.textHeight, expected.textHeight) << c.name;
    // Asking again must give an equal answer in full, wherever fitText takes it from.
    EXPECT_EQ(fitText(r), fast) << c.name << ": a repeated request";
  }
}

TEST(TextFit, ThreeLineFitReportsThreeLines) {
  auto field = std::make_shared<TextField>();
  field->setMultiline(true);
  field->setBoxSize(700, 200);
  TextFormat bold;
  bold.bold = true;
  field->setDefaultTextFormat(bold);
  field->setText("x");
  // The text, line limit and start size are arguments and the rest comes from the field, whose own
  // text is still "x".
  const TextFit fit = fitText(field->fitRequest(kConsent, 3, 48));
  ASSERT_TRUE(fit.fitted);
  EXPECT_EQ(fit.lines, 3);
  EXPECT_LT(fit.size, 48);
  // The breaks are already in fit.text, so the field should show the same three lines the search
  // counted.
  field->applyFit(fit);
  EXPECT_EQ(field->numLines(), 3);
  EXPECT_EQ(field->text(), fit.text);
  EXPECT_EQ(*field->getTextFormat().size, fit.size);
  // A fit leaves 5 units free, so in a box 700 wide the text may be at most 695.
  EXPECT_LE(field->textWidth() + 5, 700);
  EXPECT_LE(field->textHeight() + 5, 200);
  // One point larger does not fit in three lines and the height.
  TextFitRequest larger = field->fitRequest(kConsent, 3, fit.size + 1);
  // With a single pass the search cannot step back down to the size known to fit, so the failure
  // speaks for this size alone.
  larger.maxPasses = 1;
  EXPECT_FALSE(fitText(larger).fitted);
}

// Scripts written without spaces break between characters where their rules allow: never
// before "。" or "」", never inside a Thai word; a Latin text still breaks at blanks only.
TEST(TextFit, ScriptsWithoutSpacesBreakWhereTheirRulesAllow) {
  auto fit = [](const std::string& text, double width) {
    TextFitRequest r;
    r.text = text;
    r.format.bold = true;
    r.boxWidth = width;
    r.boxHeight = 200;
    r.maxLines = 3;
    r.startSize = 40;
    return fitText(r);
  };
  const TextFit japanese = fit(kJapanese, 420);
  ASSERT_TRUE(japanese.fitted);
  EXPECT_EQ(japanese.lines, 3);
  EXPECT_GE(japanese.size, 20) << "broken lines keep a readable size";
  std::string joined = japanese.text;
  // The byte of a line break never occurs inside a longer UTF-8 character, so removing it cannot
  // damage the Japanese text.
  std::erase(joined, '\n');
  EXPECT_EQ(joined, kJapanese) << "a line break is put in, no character goes";
  // A break directly followed by one of these marks would mean a line that starts with it.
  for (const char* closing : {"\n。", "\n、", "\n」"})
    EXPECT_EQ(japanese.text.find(closing), std::string::npos) << japanese.text;

  const TextFit thai = fit(kThai, 260);
  ASSERT_TRUE(thai.fitted);
  EXPECT_EQ(thai.lines, 3);
  // A break put inside a word would split its bytes, and the search for the whole word would fail.
  for (const char* word : {"เครื่อง", "รายละเอียด", "เพิ่มเติม", "ความคืบหน้า"})
    EXPECT_NE(thai.text.find(word), std::string::npos) << word << " is broken: " << thai.text;

  // Lines that break anywhere fill to within a character of the box: the width test's 5
  // units do not refuse them (the bar's message, 800 by 50, fitted at 5 points before).
  TextFitRequest bar;
  // Three copies run on without a blank, so the lines can only break between characters.
  bar.text = std::string(kJapanese) + kJapanese + kJapanese;
  bar.format.bold = true;
  bar.boxWidth = 800;
  bar.boxHeight = 50;
  bar.maxLines = 3;
  bar.startSize = 48;
  const TextFit wide = fitText(bar);
  ASSERT_TRUE(wide.fitted);
  EXPECT_GE(wide.size, 10);
  EXPECT_GE(wide.lines, 2);

  const TextFit latin = fit("Grown-ups: please", 140);
  // The break takes the place of the blank, unlike in Japanese where nothing is removed, and the
  // hyphen is not used as a place to break.
  EXPECT_EQ(latin.text, "Grown-ups:\nplease");
}

TEST(TextFit, GivingUpLeavesTheUnbrokenTextAtTheLastSize) {
  TextFitRequest r;
  r.text = "one verylongword";
  r.boxWidth = 4;  // narrower than 5 units: no size can pass
  r.boxHeight = 100;
  r.maxLines = 3;
  r.startSize = 40;
  const TextFit fit = fitText(r);
  EXPECT_FALSE(fit.fitted);
  // The first of 100 passes tries 40 and the last 40 - 99 = -59. The size is reported as it is,
  // not held above zero, so fitted has to be looked at before size is used.
  EXPECT_EQ(fit.size, 40 - 99);
  // Three lines were allowed, yet after a failure the text comes back without any break put in.
  EXPECT_EQ(fit.text, "one verylongword");
}

}  // namespace
}  // namespace runtime
