/*
 * Parses HTML snippets into RichText and checks the text, link ranges and per-character formats
 * that come out. The tests share the parse helper, which starts from a default ResolvedFormat, so
 * any other colour, weight or alignment in the result comes from the markup or the style sheet.
 * The last two tests cover a round trip through toHtmlText and malformed input.
 */
#include <gtest/gtest.h>

#include "runtime/text/HtmlText.h"

namespace runtime {
namespace {

RichText parse(const std::string& html, HtmlTextOptions options = {}) {
  RichText out;
  parseHtmlText(html, ResolvedFormat{}, options, out);
  return out;
}

// RichText positions count characters while std::string counts bytes, so both ends must go through
// byteOffset before cutting.
std::string substring(const RichText& t, int begin, int end) {
  return t.text().substr(t.byteOffset(begin), t.byteOffset(end) - t.byteOffset(begin));
}

// A page as a server sends it: doctype, head with style and script, unclosed p and li,
// entities, a comment, stray closing tags.
constexpr const char* kMessyPage = R"(<!DOCTYPE html>
<html><head><title>Privacy</title><style>p { color: red }</style>
<script>var x = "<p>not text</p>"; if (a < b) {}</script></head>
<body>
  <h1>Privacy &amp; Cookies</h1>
  <p>We use <b>cookies</b><p>Second &lt;para&gt; &eacute;t&eacute;
     <a href="http://example.com/more">more&nbsp;info</a> and <a href="event:close">close</a></span>
  <!-- a comment -->
  <ul><li>One<li>Two</ul>
  <div>Unclosed <i>italic
</body></html>)";

TEST(TextHtml, MessyPageGivesItsTextAndLinks) {
  HtmlTextOptions options;
  options.condenseWhite = true;
  const RichText t = parse(kMessyPage, options);
  EXPECT_EQ(t.text(),
            "Privacy & Cookies\nWe use cookies\nSecond <para> \xC3\xA9t\xC3\xA9 more\xC2\xA0info and close\n"
            "\xE2\x80\xA2 One\n\xE2\x80\xA2 Two\nUnclosed italic");
  const auto links = t.links();
  ASSERT_EQ(links.size(), 2u);
  EXPECT_EQ(links[0].href, "http://example.com/more");
  EXPECT_EQ(substring(t, links[0].beginIndex, links[0].endIndex), "more\xC2\xA0info");
  // The byte range has to cut out the same text as the index range. Two accented letters of two
  // bytes each stand before this link, so its byte offsets are two higher than its indices.
  EXPECT_EQ(t.text().substr(links[0].beginByte, links[0].endByte - links[0].beginByte), "more\xC2\xA0info");
  EXPECT_EQ(links[1].href, "event:close");
  EXPECT_EQ(substring(t, links[1].beginIndex, links[1].endIndex), "close");
  // The bold word starts at index 25: 17 characters of heading, the line break and the 7 of "We
  // use ". Index 23, tested below, is then the last letter of "use", outside the b tag.
  const int cookies = static_cast<int>(utf8Length("Privacy & Cookies\nWe use "));
  EXPECT_TRUE(t.formatAt(cookies, {}).bold);
  EXPECT_FALSE(t.formatAt(cookies - 2, {}).bold);
  EXPECT_TRUE(t.formatAt(0, {}).bold) << "headings are bold";
  EXPECT_TRUE(t.formatAt(t.length() - 1, {}).italic);
}

TEST(TextHtml, FlashSubsetTagsAndBreaks) {
  // A raw newline breaks the line here, as condenseWhite is not switched on, and an empty
  // paragraph leaves an empty line. In the result c is at index 4 and e, f and g are at 8, 9 and
  // 10, the positions checked below.
  const RichText t = parse(
      "<p align='center'>a\nb</p><p>c<br>d <font color=\"#FF0000\" size=\"20\" face=\"Comfortaa\">e</font>"
      "<u>f</u><i>g</i></p><p></p><p>h</p>");
  EXPECT_EQ(t.text(), "a\nb\nc\nd efg\n\nh");
  EXPECT_EQ(t.formatAt(0, {}).align, TextAlign::Center);
  EXPECT_EQ(t.formatAt(4, {}).align, TextAlign::Left);
  const ResolvedFormat e = t.formatAt(8, {});
  EXPECT_EQ(e.color, 0xFF0000u);
  EXPECT_EQ(e.size, 20);
  EXPECT_EQ(e.font, "Comfortaa");
  EXPECT_TRUE(t.formatAt(9, {}).underline);
  EXPECT_TRUE(t.formatAt(10, {}).italic);
}

TEST(TextHtml, SingleLineFieldsIgnoreBreaks) {
  HtmlTextOptions options;
  options.multiline = false;
  EXPECT_EQ(parse("<p>a</p><p>b<br>c</p>", options).text(), "abc");
}

TEST(TextHtml, StyleSheetStylesLinksAndClasses) {
  StyleSheet sheet;
  // Property names work in camel case, as here, and hyphenated, as in the CSS text below.
  sheet.setStyle("a", {{"color", "#FF9715"}, {"fontWeight", "bold"}});
  sheet.parseCSS("/* notes */ .note { font-style: italic; text-decoration: underline } a:hover { color: #000000 }");
  HtmlTextOptions options;
  options.styleSheet = &sheet;
  const RichText t = parse("x <a href='event:go'>go</a> <span class='note'>n</span>", options);
  ASSERT_EQ(t.text(), "x go n");
  EXPECT_EQ(t.formatAt(2, {}).color, 0xFF9715u);
  EXPECT_TRUE(t.formatAt(2, {}).bold);
  EXPECT_FALSE(t.formatAt(0, {}).bold);
  EXPECT_TRUE(t.formatAt(5, {}).italic);
  EXPECT_TRUE(t.formatAt(5, {}).underline);
  EXPECT_EQ(sheet.formatFor("a:hover").color, 0x000000u);
}

TEST(TextHtml, GeneratedMarkupReadsBack) {
  const RichText t = parse(
      "<p align='right'>One <b>bold</b> &amp; <a href='event:x'>link</a></p><p><font color='#00FF00' "
      "size='30'>two</font> "
      "&lt;3</p>");
  const RichText again = parse(toHtmlText(t));
  EXPECT_EQ(again.text(), t.text());
  // This must stop the test on a mismatch, because the loop indexes both run lists by the size of
  // the first.
  ASSERT_EQ(again.runs().size(), t.runs().size());
  for (std::size_t i = 0; i < t.runs().size(); ++i) {
    EXPECT_EQ(again.runs()[i].begin, t.runs()[i].begin);
    EXPECT_EQ(again.runs()[i].format, t.runs()[i].format) << "run " << i;
  }
}

TEST(TextHtml, BrokenInputNeverThrowsAwayText) {
  EXPECT_EQ(parse("plain text only").text(), "plain text only");
  EXPECT_EQ(parse("<b>unclosed <i>tags").text(), "unclosed tags");
  EXPECT_EQ(parse("</p></b>stray &bogus; end").text(), "stray &bogus; end");
  // The byte FF cannot occur in valid UTF-8. It is replaced by U+FFFD, which is the three bytes EF
  // BF BD, and the text on both sides is kept.
  EXPECT_EQ(parse(std::string("bad \xFF byte")).text(), "bad \xEF\xBF\xBD byte");
  EXPECT_EQ(parse("").text(), "");
}

}  // namespace
}  // namespace runtime
