#include "game/privacy/PrivacyBottomBar.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <fstream>
#include <iterator>
#include <string>

#include "PrivacyTestSupport.h"
#include "game/webgame/utils/FieldMeasures.h"
#include "runtime/display/Stage.h"
#include "runtime/text/RichText.h"

namespace game::privacytest {
namespace {

using runtime::TextField;

class BottomBar : public PrivacyArt {};

// How wide a text is in the field's bold format at a size.
double boldWidth(const std::string& text, int size) {
  TextField f;
  runtime::TextFormat format;
  format.bold = true;
  format.size = size;
  f.setDefaultTextFormat(format);
  f.setText(text);
  return f.textWidth();
}

TEST_F(BottomBar, StandsOnTheBottomEdgeAtTheStagesScale) {
  for (double stageHeight : {768.0, 1536.0}) {
    SCOPED_TRACE(stageHeight);
    auto tall = std::make_shared<runtime::Stage>(stageHeight * 4 / 3, stageHeight);
    auto holder = std::make_shared<runtime::Sprite>();
    tall->addChild(holder);
    auto bar = makeBar();
    ASSERT_TRUE(bar);
    bar->show(holder, 50);
    const double scale = stageHeight / 768;
    EXPECT_DOUBLE_EQ(bar->scaleX(), scale);
    EXPECT_DOUBLE_EQ(bar->scaleY(), scale);
    EXPECT_DOUBLE_EQ(bar->height(), 50);
    EXPECT_EQ(bar->parent(), tall.get());
    EXPECT_EQ(tall->getChildIndex(bar.get()), tall->numChildren() - 1);  // above the game
    const runtime::Rect bg = bar->getChildByName("bg")->getBounds(tall.get());
    EXPECT_NEAR(bg.y, stageHeight - 50 * scale, 1e-6);
    EXPECT_NEAR(bg.y + bg.height, stageHeight, 1e-6);
    EXPECT_NEAR(bg.x + bg.width / 2, tall->stageWidth() / 2, 1e-6);
    // The agree button, taller than the bar, is brought back onto the stage.
    const runtime::Rect ok = bar->getChildByName("btnOk")->getBounds(tall.get());
    EXPECT_NEAR(ok.y + ok.height, stageHeight, 1e-6);
    EXPECT_NEAR(ok.height, 60 * scale, 1e-6);
    // The message fits the bar's height.
    auto txt = field(bar, "txt");
    EXPECT_LE(txt->textHeight() + 5, 50);
  }
}

// The consent answer may arrive while a dialog is up: the bar goes over the game and
// under the dialog, also when it is shown again.
TEST_F(BottomBar, ALateAnswerPutsTheBarUnderWhatIsLaidOverTheGame) {
  auto stageHere = std::make_shared<runtime::Stage>(1024, 768);
  auto game = std::make_shared<runtime::Sprite>();
  auto inner = std::make_shared<runtime::Sprite>();
  game->addChild(inner);
  auto dialog = std::make_shared<runtime::Sprite>();
  stageHere->addChild(game);
  stageHere->addChild(dialog);
  auto bar = makeBar();
  ASSERT_TRUE(bar);
  for (int shown = 0; shown < 2; ++shown) {
    bar->show(inner, 50);
    ASSERT_EQ(bar->parent(), stageHere.get());
    EXPECT_EQ(stageHere->getChildIndex(bar.get()), stageHere->getChildIndex(game.get()) + 1);
    EXPECT_EQ(stageHere->getChildIndex(dialog.get()), stageHere->numChildren() - 1) << "the dialog stays on top";
    EXPECT_EQ(stageHere->numChildren(), 3);
  }
}

// A file of the source tree, whole.
std::string sourceFile(const std::string& relative) {
  std::ifstream in(std::string(CARWASH_TEST_DATA) + "/../../" + relative, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(PrivacyWords, TheBarsOwnMessageThePolicyAndThePackagesRatingSayWhatIsSent) {
  std::string message = PrivacyBottomBar::kMessage, policy = sourceFile("server/data/privacy.mobile.html");
  ASSERT_GT(policy.size(), 3000u);
  for (std::string* text : {&message, &policy})
    for (char& c : *text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const char* sent : {"progress", "lasting device code", "list of our games", "shown or tapped",
                           "ads for children", "advertising identifier"}) {
    EXPECT_NE(message.find(sent), std::string::npos) << "the bar does not say: " << sent;
    EXPECT_NE(policy.find(sent), std::string::npos) << "the policy does not say: " << sent;
  }
  EXPECT_EQ(message.find("cookie"), std::string::npos) << "the game keeps no cookies";
  // A lasting code lets the studio recognise the device: the rating for it.
  EXPECT_NE(sourceFile("packaging/com.studio.carwash.metainfo.xml")
                .find("<content_attribute id=\"social-info\">intense</content_attribute>"),
            std::string::npos);
}

TEST_F(BottomBar, ShowsTheBuiltInMessageWithItsLinkWordsAsALink) {
  auto bar = makeBar();
  bar->show(root, 50);
  auto txt = field(bar, "txt");
  const std::string shown = txt->text();
  std::string unbroken = shown;
  for (char& c : unbroken)
    if (c == '\n') c = ' ';
  EXPECT_EQ(unbroken, std::string(PrivacyBottomBar::kMessage) + " Learn More");
  EXPECT_LE(txt->numLines(), 3);
  EXPECT_LT(bar->fittedSize(), 48);

  const int first = bar->linkStart();
  EXPECT_EQ(first, txt->length() - 10);
  const runtime::TextFormat link = txt->getTextFormat(first, first + 10);
  EXPECT_EQ(link.bold, true);
  EXPECT_EQ(link.color, 0xFF9715u);
  EXPECT_EQ(link.size, bar->fittedSize());
  const runtime::TextFormat message = txt->getTextFormat(0, first - 1);
  EXPECT_EQ(message.bold, false);
  EXPECT_EQ(message.color, 0xFFFFFFu);
  EXPECT_EQ(message.size, bar->fittedSize());
  ASSERT_EQ(txt->links().size(), 1u);
  EXPECT_EQ(txt->links()[0].href, "event:hndShowPrivacy");
  EXPECT_EQ(txt->links()[0].beginIndex, first);
  EXPECT_EQ(txt->links()[0].endIndex, first + 10);
  EXPECT_EQ(okText(bar)->text(), "Okay");

  // The transparent area lies over the link words, wherever the field was centred.
  auto area = bar->getChildByName("link");
  const auto box = txt->getCharBoundaries(first);
  ASSERT_TRUE(box);
  EXPECT_DOUBLE_EQ(area->alpha(), 0);
  EXPECT_DOUBLE_EQ(area->x(), txt->x() + box->x);
  EXPECT_DOUBLE_EQ(area->y(), txt->y() + box->y + 5);
  EXPECT_NEAR(area->width(), txt->getRangeBoxes(first, first + 10).front().box.width, 1e-6);
}

TEST_F(BottomBar, AnAnswersTextsReplaceTheOnesItHasAndEmptyOnesKeepThem) {
  auto bar = makeBar();
  bar->show(root, 50, "We keep your progress <here> & nowhere else.", "Read more", "", "Fine");
  EXPECT_EQ(field(bar, "txt")->text(), "We keep your progress <here> & nowhere else. Read more");
  EXPECT_EQ(okText(bar)->text(), "Fine");
  bar->show(root, 50);
  EXPECT_EQ(field(bar, "txt")->text(), "We keep your progress <here> & nowhere else. Read more");
  EXPECT_EQ(okText(bar)->text(), "Okay");
  EXPECT_EQ(field(bar, "txt")->links().size(), 1u);  // the message's markup is text, not a link
}

// Lines of a message written right to left start at the field's right edge, one written
// left to right at its left, and the link area lies over the link words either way.
TEST_F(BottomBar, AMessageWrittenRightToLeftStartsItsLinesAtTheRight) {
  struct Case {
    const char* message;
    const char* linkWords;
    bool fromTheRight;
  };
  const Case cases[] = {
      {"نستخدم ملفات تعريف الارتباط لتحسين اللعبة وتحليلها ولعرض الإعلانات المناسبة للأطفال. اضغط على مزيد من "
       "المعلومات لمعرفة خياراتك.",
       "مزيد من المعلومات", true},
      {"We keep your child's progress on this device and ask for ads as ads for children.", "Learn More", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.linkWords);
    auto bar = makeBar();
    bar->show(root, 150, c.message, c.linkWords);
    auto txt = field(bar, "txt");
    ASSERT_GE(txt->numLines(), 2);
    for (int line = 0; line < txt->numLines(); ++line) {
      const int begin = txt->getLineOffset(line), end = begin + txt->getLineLength(line);
      const auto boxes = txt->getRangeBoxes(begin, end);
      ASSERT_FALSE(boxes.empty());
      double left = 1e9, right = -1e9;
      for (const auto& b : boxes) left = std::min(left, b.box.x), right = std::max(right, b.box.right());
      if (c.fromTheRight) EXPECT_NEAR(right, txt->width() - 2, 1) << "line " << line;
      else EXPECT_NEAR(left, 2, 1) << "line " << line;
    }
    const auto words = txt->getRangeBoxes(bar->linkStart(), txt->length());
    ASSERT_FALSE(words.empty());
    auto area = bar->getChildByName("link");
    EXPECT_NEAR(area->x(), txt->x() + words.front().box.x, 1e-6);
  }
}

TEST_F(BottomBar, TheLineBreaksOfTheFitStayWhereTheyFell) {
  // Narrow fields break before and inside the link words; the link must not join the
  // lines again (a joined line would run out of the field).
  for (double width : {120.0, 160.0, 200.0, 260.0, 330.0}) {
    SCOPED_TRACE(width);
    auto bar = makeBar();
    auto txt = field(bar, "txt");
    txt->setBoxWidth(width);
    bar->show(root, 150, "Tap on", "Learn More");
    runtime::TextField fitted;
    EXPECT_LE(txt->numLines(), 3);
    for (int line = 0; line < txt->numLines(); ++line) {
      fitted.setDefaultTextFormat(txt->getTextFormat(0, txt->length()));
      runtime::TextFormat bold;
      bold.bold = true;
      fitted.setText(txt->getLineText(line));
      fitted.setTextFormat(bold);
      EXPECT_LE(std::floor(fitted.textWidth()), width) << txt->getLineText(line);
    }
    EXPECT_EQ(txt->links().size(), 1u);
    EXPECT_EQ(txt->links()[0].endIndex, txt->length());
  }
}

TEST_F(BottomBar, WidthsAreMeasuredWiderOnFieldsSqueezedToThreeQuartersOrFourFifths) {
  struct Case {
    double ratio, widen;
  };
  for (const Case c : {Case{1, 1}, Case{0.75, 1.1}, Case{0.8, 1.1}, Case{0.79, 1}, Case{0.76, 1}, Case{1.25, 1}}) {
    SCOPED_TRACE(c.ratio);
    auto squeeze = std::make_shared<runtime::Sprite>();
    squeeze->setScaleX(c.ratio);
    root->addChild(squeeze);
    auto txt = std::make_shared<TextField>();
    txt->setBoxSize(300, 60);
    squeeze->addChild(txt);
    EXPECT_DOUBLE_EQ(widenFactor(*txt), c.widen);
    // The fit takes the factor: the accepted width times it leaves the 5 units of margin.
    const runtime::TextFit fit = PrivacyBottomBar::writeInArea(*txt, "Learn more about our games", 1, 40);
    EXPECT_LE(txt->textWidth() * c.widen + 5, std::floor(txt->width()));
    EXPECT_GT(boldWidth("Learn more about our games", fit.size + 1) * c.widen + 5, std::floor(txt->width()));
    // Centred in its height, by the height it shows on the stage.
    EXPECT_NEAR(txt->y(), -2 + 30 - txt->textHeight() * c.ratio / 2, 1e-9);
  }
}

TEST_F(BottomBar, ASingleWordTooWideForASizeRejectsThatSize) {
  // Lines and height leave room: only the long word, alone on its line, decides.
  auto txt = std::make_shared<TextField>();
  txt->setBoxSize(200, 1000);
  txt->setMultiline(true);
  root->addChild(txt);
  const std::string word = "Supercalifragilistic";
  const runtime::TextFit fit = PrivacyBottomBar::writeInArea(*txt, "go " + word + " now", 3, 40);
  ASSERT_TRUE(fit.fitted);
  EXPECT_LE(boldWidth(word, fit.size) + 5, 200);
  EXPECT_GT(boldWidth(word, fit.size + 1) + 5, 200);
  EXPECT_EQ(fit.text, "go\n" + word + "\nnow");  // never split inside the word
  EXPECT_EQ(txt->text(), fit.text);
  // A start size of -2 or less starts at 29; -1 at the field's own size.
  EXPECT_EQ(PrivacyBottomBar::writeInArea(*txt, "x", 1, -5).size, 29);
  EXPECT_EQ(PrivacyBottomBar::writeInArea(*txt, "x", 1, -2).size, 29);
  runtime::TextFormat own;
  own.size = 17;
  txt->setTextFormat(own);
  EXPECT_EQ(PrivacyBottomBar::writeInArea(*txt, "x", 1, -1).size, 17);
}

}  // namespace
}  // namespace game::privacytest
