/*
 * Exercises a text field through its public calls: link clicks and hover, character and range
 * boxes, alignment, auto-size, formats, redraw tracking and clipped drawing. Expectations mostly
 * compare one geometry query with another, so they depend little on the metrics of the installed
 * font. Pointer tests take a character's box in field coordinates, turn it into a stage point and
 * send it back as a mouse event, from which the field has to find the link again. Layout needs no
 * explicit call: a test may query straight after changing text, format or size.
 */
#include <gtest/gtest.h>

#include <cairo.h>

#include <functional>
#include <vector>

#include "runtime/display/DrawContext.h"
#include "runtime/text/TextField.h"

namespace runtime {
namespace {

class TextFieldTest : public ::testing::Test {
 protected:
  // gtest builds a new fixture object for each test, so text, formats and size set in one test
  // never reach the next.
  std::shared_ptr<TextField> field = std::make_shared<TextField>();
  void SetUp() override {
    TextFormat f;
    f.size = 20;
    // Set before a test puts any text in, because new text takes the default format of that
    // moment.
    field->setDefaultTextFormat(f);
    field->setMultiline(true);
    field->setBoxSize(400, 200);
  }
  // A click at the middle of a character, given in field coordinates.
  std::vector<std::string> clickOn(int index) {
    std::vector<std::string> names;
    runtime::lifelong(field->on(TextEvent::LINK, [&](Event& e) { names.push_back(e.as<TextEvent>()->text()); }));
    const auto box = field->getCharBoundaries(index);
    EXPECT_TRUE(box.has_value());
    // Boxes are in the field's own coordinates while the mouse event is given stage coordinates,
    // so the centre of the box has to be converted first.
    const Point stage = field->localToGlobal({box->x + box->width / 2, box->y + box->height / 2});
    MouseEvent click(MouseEvent::CLICK, true, stage.x, stage.y);
    field->dispatchEvent(click);
    return names;
  }
};

TEST_F(TextFieldTest, EventLinkClickRaisesItsName) {
  // Off the origin, field and stage coordinates differ, so a hit test that mixed them up would
  // miss by 30 and 40 units.
  field->setX(30);
  field->setY(40);
  field->setHtmlText(
      "Read <a href=\"event:hndShowPrivacy\">Learn More</a> or <a href=\"https://example.com/p\">this</a>");
  // The index counts shown characters, not markup: "Read " takes 0 to 4, the link starts at 5, and
  // 6 is its "e". The event carries what follows "event:" in the href.
  EXPECT_EQ(clickOn(6), std::vector<std::string>{"hndShowPrivacy"});
}

TEST_F(TextFieldTest, ClicksBesideEventLinksRaiseNothing) {
  field->setHtmlText(
      "Read <a href=\"event:hndShowPrivacy\">Learn More</a> or <a href=\"https://example.com/p\">this</a>");
  EXPECT_TRUE(clickOn(1).empty());
  // find counts bytes and getCharBoundaries counts characters; the two agree here because the text
  // is plain ASCII.
  const int web = static_cast<int>(field->text().find("this"));
  EXPECT_TRUE(clickOn(web).empty()) << "web links are the caller's to open";
  const auto box = field->getCharBoundaries(web);
  // linkAt takes field coordinates and reports a web link too, although clicking one raises no
  // event. That is how a caller learns what to open.
  const auto link = field->linkAt({box->x + 1, box->y + 1});
  ASSERT_TRUE(link.has_value());
  EXPECT_EQ(link->href, "https://example.com/p");
  // Inside the 400 by 200 box but far from the one short line, so empty space must not count as
  // part of a link.
  EXPECT_FALSE(field->linkAt({390, 190}).has_value());
}

TEST_F(TextFieldTest, HoverStyleAppliesWhileThePointerIsOverALink) {
  auto sheet = std::make_shared<StyleSheet>();
  // Bold glyphs are wider, so the hover state can be read from textWidth without drawing anything.
  sheet->setStyle("a:hover", {{"font-weight", "bold"}});
  field->setStyleSheet(sheet);
  field->setHtmlText("see <a href=\"event:go\">the wide link</a>");
  const double plain = field->textWidth();
  // Index 6 is the "e" of "the", inside the link that starts at 4. The box is copied while the
  // text is still plain, since turning the link bold moves its characters.
  const auto box = *field->getCharBoundaries(6);
  auto move = [&](Point local) {
    const Point stage = field->localToGlobal(local);
    MouseEvent e(MouseEvent::MOUSE_MOVE, true, stage.x, stage.y);
    field->dispatchEvent(e);
  };
  move({box.x + 1, box.y + 1});
  EXPECT_GT(field->textWidth(), plain) << "the hovered link is drawn bold";
  // Below the only line of text but still over the field: an ordinary move off the link is enough
  // to end the hover.
  move({2, 150});
  EXPECT_DOUBLE_EQ(field->textWidth(), plain);
}

TEST_F(TextFieldTest, CharBoundariesLieInsideTheFieldInReadingOrder) {
  field->setText("Hello world\nSecond line");
  ASSERT_EQ(field->numLines(), 2);
  double lastRight = 0;
  for (int i = 0; i < field->length(); ++i) {
    const auto box = field->getCharBoundaries(i);
    // "Hello world" takes 0 to 10, the break is 11 and the second line starts at 12. The right
    // edge starts over there because x returns to the left.
    if (i == 11) {
      EXPECT_FALSE(box.has_value()) << "a line break has no box";
      lastRight = 0;
      continue;
    }
    ASSERT_TRUE(box.has_value()) << i;
    // Text keeps 2 units clear of the box's edge, the same margin the alignment and auto-size
    // tests count on.
    EXPECT_GE(box->x, 2) << i;
    EXPECT_GE(box->y, 2) << i;
    EXPECT_LE(box->right(), field->boxWidth()) << i;
    EXPECT_LE(box->bottom(), field->boxHeight()) << i;
    // Neighbouring boxes may touch but not overlap; 1e-6 only absorbs rounding.
    EXPECT_GE(box->x, lastRight - 1e-6) << i;
    lastRight = box->right();
    // The round trip from index to box to index ties the two queries to one layout.
    EXPECT_EQ(field->getCharIndexAtPoint(box->x + box->width / 2, box->y + box->height / 2), i);
    EXPECT_EQ(field->getLineIndexOfChar(i), i < 11 ? 0 : 1);
  }
  EXPECT_GT(field->getCharBoundaries(12)->y, field->getCharBoundaries(0)->y);
  // A line owns the break that ends it, which is why the next line's offset is 12 and not 11.
  EXPECT_EQ(field->getLineText(0), "Hello world\n");
  EXPECT_EQ(field->getLineOffset(1), 12);
}

TEST_F(TextFieldTest, AlignmentPlacesLinesInTheBox) {
  TextFormat center;
  center.align = TextAlign::Center;
  field->setText("mid");
  // Without a range the format goes to the text already present, so it has to follow setText.
  field->setTextFormat(center);
  const auto first = field->getCharBoundaries(0);
  const auto last = field->getCharBoundaries(2);
  EXPECT_NEAR((first->x + last->right()) / 2, 200, 0.5);
  // The end of a range is exclusive: 0 to 3 covers the characters 0, 1 and 2.
  const auto boxes = field->getRangeBoxes(0, 3);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NEAR(boxes[0].box.x, first->x, 0.01);
  EXPECT_NEAR(boxes[0].box.right(), last->right(), 0.01);
  TextFormat right;
  right.align = TextAlign::Right;
  field->setTextFormat(right);
  // The box is 400 wide and the margin 2, so the last character ends at 398.
  EXPECT_NEAR(field->getCharBoundaries(2)->right(), 398, 0.5);
}

TEST_F(TextFieldTest, RangeBoxesFollowWrapsAndRightToLeftRuns) {
  field->setWordWrap(true);
  field->setBoxWidth(120);
  field->setText("aaaa bbbb cccc dddd");
  ASSERT_GE(field->numLines(), 2);
  const int b = 5, e = 14;  // "bbbb cccc"
  const auto boxes = field->getRangeBoxes(b, e);
  ASSERT_GE(boxes.size(), 1u);
  // Where the lines break depends on the font, so two boxes are required only if the range really
  // spans two lines. The last character in it is e - 1 = 13, the final "c".
  if (field->getLineIndexOfChar(b) != field->getLineIndexOfChar(e - 1)) {
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_NE(boxes[0].line, boxes[1].line);
  }
  EXPECT_NEAR(boxes.front().box.x, field->getCharBoundaries(b)->x, 0.01);

  // "ab" then two Arabic words then "cd": the logical range from the second Arabic word to
  // the end shows as two pieces, the word sitting at the left end of the Arabic run.
  field->setWordWrap(false);
  field->setText(
      "ab \xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7 \xD8\xA8\xD8\xA7\xD9\x84\xD8\xB9\xD8\xA7\xD9\x84\xD9\x85 cd");
  const int second = 9;  // after "ab ", five letters and a space
  const auto pieces = field->getRangeBoxes(second, field->length());
  ASSERT_EQ(pieces.size(), 2u);
  EXPECT_EQ(pieces[0].line, pieces[1].line);
  // On screen the first Arabic word stands between the pieces although it precedes the range in
  // the text, so a single box would cover a word that is not in it.
  EXPECT_LE(pieces[0].box.right(), pieces[1].box.x + 1e-6);
  // Index 2 is the blank after "ab", and its right edge is where the Arabic run begins.
  EXPECT_NEAR(pieces[0].box.x, field->getCharBoundaries(2)->right(), 1) << "right after \"ab \"";

  // A right-to-left paragraph in a wrapping field: boxes, characters and hits agree.
  field->setWordWrap(true);
  field->setBoxWidth(400);
  field->setText("\xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7");
  const auto word = field->getRangeBoxes(0, field->length());
  ASSERT_EQ(word.size(), 1u);
  EXPECT_NEAR(word[0].box.x, 2, 0.01) << "left-aligned as the field says";
  // In a right-to-left word the first index lies furthest right, so the extent is gathered over
  // the characters instead of read from the first and last.
  double left = 1e9, right = -1e9;
  for (int i = 0; i < field->length(); ++i) {
    const Rect c = *field->getCharBoundaries(i);
    left = std::min(left, c.x);
    right = std::max(right, c.right());
    EXPECT_EQ(field->getCharIndexAtPoint(c.x + c.width / 2, c.y + c.height / 2), i);
  }
  EXPECT_NEAR(word[0].box.x, left, 0.01);
  EXPECT_NEAR(word[0].box.right(), right, 0.01);
}

TEST(TextDirection, TheFirstLetterTellsWhetherATextIsWrittenRightToLeft) {
  // Digits, blanks and punctuation are passed over until a letter decides, so a sum followed by a
  // Hebrew word counts as right to left. Arabic after a Latin word changes nothing, and a sum
  // without letters counts as left to right.
  const std::pair<const char*, bool> cases[] = {
      {"مزيد من المعلومات", true}, {"«موافق»", true},     {"2 + 3 = ? שלום", true}, {"Learn More", false},
      {"Cookie ملفات", false},     {"47 + 8 = ?", false}, {"詳細を見る", false},    {"", false},
  };
  for (const auto& [text, rightToLeft] : cases) EXPECT_EQ(writtenRightToLeft(text), rightToLeft) << text;
}

TEST_F(TextFieldTest, AutoSizeMakesTheBoxFollowTheText) {
  field->setAutoSize(TextFieldAutoSize::Left);
  field->setText("short");
  const double shortWidth = field->width();
  // The 4 is the margin of 2 units on both sides.
  EXPECT_DOUBLE_EQ(shortWidth, field->textWidth() + 4);
  EXPECT_DOUBLE_EQ(field->height(), field->textHeight() + 4);
  field->setText("a much longer text");
  EXPECT_GT(field->width(), shortWidth);
  EXPECT_EQ(field->x(), 0);

  auto centred = std::make_shared<TextField>();
  centred->setX(500);
  centred->setAutoSize(TextFieldAutoSize::Center);
  centred->setText("500");
  const double middle = centred->x() + centred->width() / 2;
  EXPECT_DOUBLE_EQ(middle, 500 + 100.0 / 2) << "the centre of the default 100-wide box stays";
  centred->setText("123456");
  // For the centre to stay at 550, x has to move left by half of what the width gains.
  EXPECT_DOUBLE_EQ(centred->x() + centred->width() / 2, middle);
}

TEST_F(TextFieldTest, SettingWidthResizesTheBoxNotTheScale) {
  field->setScaleX(2);
  field->setWidth(300);
  EXPECT_DOUBLE_EQ(field->scaleX(), 2);
  // width() includes the scale and boxWidth() does not: 300 / 2 = 150. The vertical scale is still
  // 1, so a height of 80 stays 80.
  EXPECT_DOUBLE_EQ(field->boxWidth(), 150);
  EXPECT_DOUBLE_EQ(field->width(), 300);
  field->setHeight(80);
  EXPECT_DOUBLE_EQ(field->boxHeight(), 80);
}

TEST_F(TextFieldTest, FormatsApplyToRangesAndNewTextTakesTheDefault) {
  field->setText("Hello world");
  TextFormat red;
  red.color = 0xFF0000;
  red.bold = true;
  field->setTextFormat(red, 6, 11);
  EXPECT_EQ(field->getTextFormat(6, 11).color, 0xFF0000u);
  // A format read over a range leaves a member unset when its characters disagree, here black
  // "Hello" and red "world".
  EXPECT_FALSE(field->getTextFormat(0, 11).color.has_value()) << "mixed";
  EXPECT_EQ(field->getTextFormat(0, 5).bold, false);
  field->setText("again");
  EXPECT_EQ(field->getTextFormat().color, 0x000000u);
  const std::string html = field->htmlText();
  auto copy = std::make_shared<TextField>();
  copy->setHtmlText(html);
  EXPECT_EQ(copy->text(), "again");
  // The copy was given no default format, so the size has to travel in the markup.
  EXPECT_EQ(copy->getTextFormat().size, 20);
}

// Setting the text a field already shows (a counter set every frame) leaves it to be
// drawn from what it drew; the same characters in another format or from markup are a
// new text, which takes the field's default format.
TEST_F(TextFieldTest, SettingTheTextItShowsDrawsNothingAnew) {
  // before runs between two identical setText calls; redrawn says whether the second call must
  // raise the content revision.
  struct Case {
    const char* what;
    std::function<void(TextField&)> before;
    bool redrawn;
  };
  TextFormat red;
  red.color = 0xFF0000;
  const std::vector<Case> cases = {
      {"the same plain text", [](TextField&) {}, false},
      {"a range of it reformatted", [&](TextField& f) { f.setTextFormat(red, 0, 2); }, true},
      {"the same characters from markup", [](TextField& f) { f.setHtmlText("<b>42%</b>"); }, true},
  };
  // Reformatting with the formats it has, or fitting it again to the size it has, changes
  // nothing either.
  {
    auto f = std::make_shared<TextField>();
    TextFormat bold;
    bold.bold = true;
    f->setText("42%");
    f->setTextFormat(bold);
    TextFit fit;
    fit.text = "42%";
    fit.size = 15;
    f->applyFit(fit);
    // Read after both calls have taken effect once, so only their repetition is measured.
    const auto revision = f->contentRevision();
    f->setTextFormat(bold);
    f->applyFit(fit);
    EXPECT_EQ(f->contentRevision(), revision) << "formats and size it has";
    fit.size = 16;
    f->applyFit(fit);
    EXPECT_GT(f->contentRevision(), revision) << "another size";
    EXPECT_EQ(f->getTextFormat().bold, true);
  }
  for (const Case& c : cases) {
    auto f = std::make_shared<TextField>();
    f->setText("42%");
    c.before(*f);
    // Read after before, so a change made by the case itself is not mistaken for one made by
    // setText.
    const auto revision = f->contentRevision();
    f->setText("42%");
    EXPECT_EQ(f->contentRevision() > revision, c.redrawn) << c.what;
    EXPECT_EQ(f->text(), "42%") << c.what;
    // Holds whether or not the case redraws: neither the red range nor the bold markup outlives
    // the second setText.
    EXPECT_EQ(f->getTextFormat(0, 3).color, 0x000000u) << c.what;
    EXPECT_EQ(f->htmlText().find("<b>"), std::string::npos) << c.what;
  }
}

TEST_F(TextFieldTest, DrawsAntialiasedTextInsideItsBox) {
  // The box is smaller than the 200 by 80 surface, which leaves a margin where unclipped text
  // would show.
  field->setBoxSize(120, 40);
  TextFormat big;
  big.size = 30;
  field->setDefaultTextFormat(big);
  field->setText("Wide text that overflows the box");
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 200, 80);
  cairo_t* cr = cairo_create(surface);
  DrawContext ctx(cr, 1);
  field->drawContent(ctx);
  // cairo may hold back drawing, so the surface is flushed before its pixels are read directly.
  cairo_surface_flush(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  int inside = 0, partial = 0, outside = 0;
  for (int y = 0; y < 80; ++y)
    for (int x = 0; x < 200; ++x) {
      // ARGB32 keeps alpha in the top byte of a native 32-bit word, which is byte 3 on a
      // little-endian machine. Rows are stride bytes apart, which may be more than width * 4.
      const unsigned alpha = data[y * stride + x * 4 + 3];
      if (alpha == 0) continue;
      (x < 120 && y < 40 ? inside : outside)++;
      if (alpha < 255) ++partial;
    }
  EXPECT_GT(inside, 100);
  EXPECT_GT(partial, 20) << "edges are antialiased";
  EXPECT_EQ(outside, 0) << "text is clipped to the box";
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
}

}  // namespace
}  // namespace runtime
