/*
 * Drives the policy viewer frame by frame with every fetch failing, so what it shows comes from
 * the cache or is the connect message. A test that wants a policy writes the cache before it first
 * asks for the viewer, then reads the text field, the retry count and the traces. The later tests
 * put the viewer on the stage and send it pointer events, checking layout, stacking and the limits
 * of dragging.
 */
#include "game/privacy/PrivacyPolicy.h"

#include <gtest/gtest.h>

#include <string>

#include "PrivacyTestSupport.h"
#include "game/privacy/PrivacyFiles.h"
#include "runtime/display/Stage.h"

namespace game::privacytest {
namespace {

// A policy page of about 4000 characters, as the viewer caches it.
std::string policyPage() {
  // The tests look for the heading at the very start, "Paragraph 0" after it and the link "us" at
  // the end. The page must also be taller than 640 units, or 300 less its height would not lie
  // below the top position of -340 and nothing could be dragged.
  std::string html = "<body><h1>Car Wash: privacy</h1>";
  for (int i = 0; i < 40; ++i)
    html += "<p>Paragraph " + std::to_string(i) +
            ": what the game keeps on the device, and what it sends, told for parents.</p>";
  return html + "<p>Write to <a href=\"mailto:privacy@studio.example\">us</a>.</p></body>";
}

// The viewer on a device without network (every fetch fails a frame later).
class Viewer : public PrivacyArt {
 protected:
  PrivacyPolicy& viewer() { return PrivacyPolicy::INS(); }
  int fetchFailures() const {
    int n = 0;
    // rfind from position 0 matches only at the start of a line, so this counts the traces that
    // begin with the prefix.
    for (const auto& l : traces) n += l.rfind("[errorPrivacyLoad]:", 0) == 0;
    return n;
  }
  void cachePolicy() {
    std::string why;
    // A failing ASSERT leaves only this helper; the calling test runs on.
    ASSERT_TRUE(privacy::writeCachedPolicy(policyPage(), why)) << why;
  }
};

TEST_F(Viewer, AFreshInstallWithoutNetworkShowsTheConnectMessageAndFetchesFiveTimesMore) {
  auto txt = viewer().textField();
  ASSERT_TRUE(txt);
  EXPECT_EQ(txt->text(), PrivacyPolicy::TXT_PLEASE_CONNECT);
  EXPECT_EQ(txt->getTextFormat().size, 35);
  EXPECT_DOUBLE_EQ(txt->boxHeight(), 800);
  EXPECT_DOUBLE_EQ(txt->y(), 0);  // the bottom limit, 0 before any policy
  frames(1);
  EXPECT_EQ(fetchFailures(), 1);
  // 1 + 238 frames stop one short of the first retry, which pins the wait at exactly 240 frames.
  frames(238);
  EXPECT_EQ(viewer().retries(), 0);
  frames(1);  // the 240th frame
  EXPECT_EQ(viewer().retries(), 1);
  frames(4 * 240);
  EXPECT_EQ(viewer().retries(), 5);
  frames(3 * 240);
  EXPECT_EQ(viewer().retries(), 5);
  // The first fetch and its five retries.
  EXPECT_EQ(fetchFailures(), 6);
  EXPECT_EQ(txt->text(), PrivacyPolicy::TXT_PLEASE_CONNECT);
  EXPECT_EQ(privacy::readCachedPolicy(), "");  // nothing cached
}

TEST_F(Viewer, ACachedPolicyShowsAtOnceAndNoRetryIsMade) {
  cachePolicy();
  auto txt = viewer().textField();
  EXPECT_EQ(txt->text().rfind("Car Wash: privacy\n", 0), 0u) << txt->text().substr(0, 40);
  EXPECT_DOUBLE_EQ(txt->y(), -340);
  // trunc rounds toward zero: a text 1500.4 high gives -1200.4, so the limit is -1200.
  EXPECT_DOUBLE_EQ(viewer().bottomLimit(), std::trunc(300 - txt->textHeight()));
  EXPECT_DOUBLE_EQ(txt->boxHeight(), txt->textHeight() + 100);
  // Links are bold and orange; the page's own line ends are no breaks.
  const int link = static_cast<int>(txt->text().find("us."));
  EXPECT_EQ(txt->getTextFormat(link, link + 2).color, 0xFF9715u);
  EXPECT_EQ(txt->getTextFormat(link, link + 2).bold, true);
  const int paragraph = static_cast<int>(txt->text().find("Paragraph 0"));
  EXPECT_EQ(txt->getTextFormat(paragraph, paragraph + 9).size, 20);  // the art's size
  EXPECT_EQ(txt->getTextFormat(0, 5).size, 28);                      // a heading
  frames(3 * 240);
  EXPECT_EQ(viewer().retries(), 0);
  // The opening fetch is made even with a cached policy; its failure starts no retries and leaves
  // the cache as it was.
  EXPECT_EQ(fetchFailures(), 1);
  EXPECT_EQ(privacy::readCachedPolicy(), policyPage());
}

TEST_F(Viewer, AWordOfSixtyThousandCharactersBreaksAndIsLaidOutOnlyOnceSeen) {
  std::string why;
  // Still under the 65535 bytes a cached record can hold.
  const std::string word(60000, 'w');
  ASSERT_TRUE(privacy::writeCachedPolicy("<body><p>" + word + "</p></body>", why)) << why;
  auto txt = viewer().textField();
  frames(2);
  EXPECT_DOUBLE_EQ(txt->boxHeight(), 15000) << "the first frames lay out no cached page";
  // Showing the viewer brings on the layout: only now does the box height follow the text.
  viewer().show(root);
  EXPECT_LE(txt->textWidth(), txt->boxWidth()) << "the word breaks within the text's width";
  EXPECT_GT(txt->numLines(), 1000);
  EXPECT_DOUBLE_EQ(txt->boxHeight(), txt->textHeight() + 100);
  // Line ends and zero-width spaces (three bytes each in UTF-8) are taken out, so that only the
  // letters are compared.
  std::string shown = txt->text();
  std::erase(shown, '\n');
  for (std::size_t at; (at = shown.find("\xE2\x80\x8B")) != std::string::npos;) shown.erase(at, 3);
  EXPECT_EQ(shown, word) << "every letter is there, in order";
}

TEST_F(Viewer, StandsOverEverythingAtTheStagesScaleAndKeepsPressesToItself) {
  cachePolicy();
  int heardBelow = 0;
  auto below = box(0, 0, 1024, 680);
  root->addChild(below);
  runtime::lifelong(below->on(runtime::MouseEvent::MOUSE_DOWN, [&](runtime::Event&) { ++heardBelow; }));
  viewer().show(root);
  auto& v = viewer();
  EXPECT_EQ(v.parent(), stage.get());
  EXPECT_EQ(stage->getChildIndex(&v), stage->numChildren() - 1);
  // The stage is 680 high and the viewer is scaled from 768, about 0.885; its origin sits at the
  // stage's centre.
  EXPECT_DOUBLE_EQ(v.scaleY(), 680.0 / 768);
  EXPECT_DOUBLE_EQ(v.x(), 512);
  EXPECT_DOUBLE_EQ(v.y(), 340);
  for (runtime::Point p : {runtime::Point{512, 340}, runtime::Point{20, 20}, runtime::Point{1000, 660}}) {
    stage->pointerDown(0, p);
    stage->pointerUp(0, p);
  }
  EXPECT_EQ(heardBelow, 0);
  // The close button hides the viewer; it keeps its text and place for the next showing.
  auto txt = v.textField();
  // A place other than the starting -340, so a showing that reset the text would be noticed.
  txt->setY(-500);
  tap(v.getChildByName("btnClose"));
  EXPECT_FALSE(v.parent());
  v.show(root);
  EXPECT_DOUBLE_EQ(txt->y(), -500);
  stage->pointerDown(0, {512, 340});
  EXPECT_EQ(heardBelow, 0);
}

TEST_F(Viewer, DraggingStopsAtTheTopAndAtThreeHundredLessTheTextHeight) {
  cachePolicy();
  auto& v = viewer();
  v.show(root);
  auto txt = v.textField();
  auto thumb = v.getChildByName("btnScroll");
  const double scale = v.scaleY();
  const double bottom = v.bottomLimit();
  ASSERT_LT(bottom, -340);
  EXPECT_DOUBLE_EQ(thumb->y(), -260);

  runtime::Point p{512, 300};
  stage->pointerDown(0, p);
  frames(1);
  // The push beyond the limit must not be owed back. Measured from the press, 80 down and then
  // about 88.5 up would leave the text near -350; measured from the last move, it goes the full
  // 100 units to -440.
  p.y += 80;  // down: the text is at its top already
  stage->pointerMove(0, p);
  frames(1);
  EXPECT_DOUBLE_EQ(txt->y(), -340);
  p.y -= 100 * scale;  // up by 100 of the viewer's units
  stage->pointerMove(0, p);
  frames(1);
  EXPECT_NEAR(txt->y(), -440, 1e-9);
  // The thumb's 555 units, from -260 to 295, map onto the text's way from -340 to the bottom
  // limit. With a limit of -1340, 100 units of text would be a tenth of the way and put the thumb
  // at -204.5.
  EXPECT_NEAR(thumb->y(), -260 + 555 * -100 / (bottom + 340), 1e-9);
  stage->pointerUp(0, p);
  // Each stroke covers 560 stage units, about 632 of the viewer's, so twelve go well past the end
  // of this page and the limit has to hold the text.
  for (int stroke = 0; stroke < 12; ++stroke) {  // long strokes up, as a finger does
    stage->pointerDown(0, {512, 620});
    frames(1);
    for (double y = 580; y >= 60; y -= 40) {
      stage->pointerMove(0, {512, y});
      frames(1);
    }
    stage->pointerUp(0, {512, 60});
  }
  EXPECT_DOUBLE_EQ(txt->y(), bottom);
  EXPECT_NEAR(bottom, std::trunc(300 - txt->textHeight()), 1e-9);
  EXPECT_DOUBLE_EQ(thumb->y(), 295);
  // After the release the text stays where it was left.
  stage->pointerMove(0, {512, 600});
  // A drag still alive would pull the text down with this move from 60 to 600.
  frames(2);
  EXPECT_DOUBLE_EQ(txt->y(), bottom);
}

}  // namespace
}  // namespace game::privacytest
