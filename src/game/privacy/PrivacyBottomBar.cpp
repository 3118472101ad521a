/*
 * Lays out the consent bar at the bottom of the stage and answers its button and link. constructed
 * finds the clip's parts, any of which may be absent; show then takes the texts, places the bar
 * and runs the layout, which fits the message and lays a press area over its link words. The link
 * opens the policy and may send a report, while the button stores the agreement and hides the bar.
 * Positions inside the bar are in its own units, and the bar's scale turns them into stage units.
 */
#include "game/privacy/PrivacyBottomBar.h"

#include <algorithm>
#include <cmath>

#include "game/privacy/PrivacyPolicy.h"
#include "game/privacy/PrivacyRequests.h"
#include "game/webgame/utils/FieldMeasures.h"
#include "runtime/display/Stage.h"
#include "runtime/text/RichText.h"
#include "runtime/trace/Trace.h"

namespace game {

using runtime::Listener;
using runtime::MouseEvent;
using runtime::TextEvent;
using runtime::TextField;

namespace {

// onLink compares with the part after "event:", so the two names must change together.
constexpr const char* kLinkTarget = "event:hndShowPrivacy";

// Goes character by character, so the ampersand of an inserted entity is not escaped again: "a<b &
// c" becomes "a&lt;b &amp; c". Quotes stay as they are, which suits text between tags but not an
// attribute value.
std::string escapeHtml(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c == '&') out += "&amp;";
    else if (c == '<') out += "&lt;";
    else if (c == '>') out += "&gt;";
    else out += c;
  }
  return out;
}

}  // namespace

void PrivacyBottomBar::constructed() {
  m_txt = child<TextField>("txt");
  m_bg = getChildByName("bg");
  m_btnOk = getChildByName("btnOk");
  m_link = getChildByName("link");
  // The button's label is nested two deep: a container named txt holds the field, also named txt.
  if (auto holder = std::dynamic_pointer_cast<runtime::DisplayObjectContainer>(m_btnOk))
    if (auto inner = holder->child<runtime::DisplayObjectContainer>("txt")) m_okText = inner->child<TextField>("txt");
  if (m_txt) {
    // The fitting breaks the lines itself.
    m_txt->setMultiline(true);
    m_txt->setWordWrap(false);
    m_listeners += m_txt->addEventListener(TextEvent::LINK, Listener::method(this, &PrivacyBottomBar::onLink));
  }
  if (m_btnOk)
    m_listeners +=
        m_btnOk->addEventListener(MouseEvent::MOUSE_DOWN, Listener::method(this, &PrivacyBottomBar::onOkPressed));
  if (m_link) {
    // The clip serves only as a press area; the visible link is the text that layOutMessage writes
    // beneath it.
    m_link->setAlpha(0);
    m_listeners +=
        m_link->addEventListener(MouseEvent::MOUSE_DOWN, Listener::method(this, &PrivacyBottomBar::onLinkPressed));
  }
}

void PrivacyBottomBar::show(const runtime::NodePtr& root, int height, const std::string& message,
                            const std::string& linkWords, const std::string& reportAddress,
                            const std::string& okayText) {
  runtime::Stage* stage = root ? root->stage() : nullptr;
  if (!stage) return;
  m_reportAddress = reportAddress;
  // Must be set before setHeight, because layOut does not place the bar while the stage height is
  // 0.
  m_stageHeight = stage->stageHeight();
  placeAboveGame(*stage, root);
  const double scale = m_stageHeight / kDesignHeight;
  setX(stage->stageWidth() / 2);
  setScaleX(scale);
  setScaleY(scale);
  // Uses the height of the previous layout; layOut sets y again from the new one.
  setY(m_stageHeight - m_height * scale);
  // An empty text keeps what the bar already has, including words from an earlier show.
  if (!message.empty()) m_message = message;
  if (!linkWords.empty()) m_linkWords = linkWords;
  setHeight(height);
  if (m_okText)
    writeInArea(*m_okText, okayText.empty() ? platform::GrownUpWords::current().consentOkay : okayText, 1, 28);
}

void PrivacyBottomBar::placeAboveGame(runtime::Stage& stage, const runtime::NodePtr& root) {
  // The answer may come late: whatever was laid over the game by then (a dialog, the
  // grown-up's check, an ad) stays over the bar.
  auto bar = self();
  // Taken out before the index is looked up. A bar lying below the game would otherwise shift the
  // game's index when it was removed.
  if (bar->parent() == &stage) stage.removeChild(bar);
  // Climbs from root to the ancestor that is a direct child of the stage, since only that one has
  // an index there. With the game at 0 and an ad at 1, the bar goes in at 1 and the ad moves to 2.
  const runtime::DisplayObject* game = root.get();
  while (game->parent() && game->parent() != &stage) game = game->parent();
  const int index = game->parent() == &stage ? stage.getChildIndex(game) : -1;
  if (index < 0) stage.addChild(bar);
  else stage.addChildAt(bar, index + 1);
}

void PrivacyBottomBar::setHeight(double h) { layOut(static_cast<int>(h)); }

void PrivacyBottomBar::layOut(int h) {
  m_height = h;
  if (m_bg) m_bg->setHeight(h);
  if (m_btnOk) {
    m_btnOk->setY(h / 2.0);
    // The scale is put back first, so the height test below sees the button at 1.5 and not as an
    // earlier layout shrank it.
    m_btnOk->setScaleX(1.5);
    m_btnOk->setScaleY(1.5);
    if (m_btnOk->height() > h) {
      m_btnOk->setHeight(h + 10);
      // The width follows the new vertical scale, which keeps the button's proportions.
      m_btnOk->setScaleX(m_btnOk->scaleY());
    }
  }
  if (m_txt) layOutMessage(h);
  // Before the first show only the inner parts are laid out, as there is no stage edge to stand
  // on.
  if (m_stageHeight == 0) return;
  setY(m_stageHeight - h * scaleY());
  if (m_btnOk) {
    // The button stands on the stage's bottom edge at most; its overhang is measured on
    // the stage, so it is taken back in the bar's own units.
    const double lowerEdge = y() + scaleY() * (m_btnOk->y() + m_btnOk->height() / 2);
    // With h 60 and a button cut to 70 and centred at 30, its lower edge is at 65, 5 units below
    // the bar and the stage. Dividing the stage overhang by the scale gives those 5 units back, so
    // the button moves to 25.
    if (lowerEdge > m_stageHeight && scaleY() > 0) m_btnOk->setY(m_btnOk->y() - (lowerEdge - m_stageHeight) / scaleY());
  }
}

// The message and the link words are fitted as one text; the link words at its end then
// become the link, with the line breaks the fitting put in kept where they fell.
void PrivacyBottomBar::layOutMessage(int h) {
  // Set before the fitting, because writeInArea takes the middle of the area from the field's
  // height.
  m_txt->setHeight(h);
  const runtime::TextFit fit = writeInArea(*m_txt, m_message + " " + m_linkWords, 3, 48);
  m_fittedSize = fit.size;
  const std::string& fitted = fit.text;
  const int words = runtime::utf8Length(runtime::normalizeText(m_linkWords));
  const int total = runtime::utf8Length(fitted);
  // Finds the separator by counting back from the end, so breaks added to the message do not
  // matter. With a message of 15 characters and link words of 10, the total is 26, the separator
  // is at 15 and the link starts at 16.
  const int left = std::max(0, total - (words + 1));
  runtime::RichText chars;
  chars.assign(fitted, {});
  // Positions are counted in characters but substr cuts bytes, and a letter such as é takes two
  // bytes in UTF-8.
  const std::size_t split = chars.byteOffset(left), tail = chars.byteOffset(left + 1);
  m_txt->setHtmlText(escapeHtml(fitted.substr(0, split)) + fitted.substr(split, tail - split) + "<a href=\"" +
                     kLinkTarget + "\">" + escapeHtml(fitted.substr(tail)) + "</a>");

  runtime::TextFormat plain = m_txt->defaultTextFormat();
  plain.size = m_fittedSize;
  plain.url.reset();  // the anchor keeps its target
  plain.align.reset();
  // A message written right to left (Arabic) starts its lines at the right.
  if (runtime::writtenRightToLeft(fitted)) plain.align = runtime::TextAlign::Right;
  // Covers the whole text, link words included, so the bold and coloured link format has to be
  // applied after it.
  m_txt->setTextFormat(plain, 0, m_txt->length());
  m_linkStart = left + 1;
  runtime::TextFormat link;
  link.size = m_fittedSize;
  link.bold = true;
  link.color = LINK_COLOR;
  m_txt->setTextFormat(link, m_linkStart, m_linkStart + words);

  if (!m_link) return;
  if (auto box = m_txt->getCharBoundaries(m_linkStart)) {
    // Over the link words wherever the fitting centred the field. Written right to left
    // (Arabic), their first character is their right end: the area starts at their left.
    const auto boxes = m_txt->getRangeBoxes(m_linkStart, m_linkStart + words);
    const double start = boxes.empty() ? box->x : std::min(box->x, boxes.front().box.x);
    // The boxes are relative to the field, so its position is added, after the fitting has moved
    // it.
    m_link->setX(m_txt->x() + start);
    m_link->setY(m_txt->y() + box->y + 5);
    if (!boxes.empty() && boxes.front().box.width > 0 && boxes.front().box.height > 0) {
      m_link->setWidth(boxes.front().box.width);
      m_link->setHeight(boxes.front().box.height);
    }
  }
}

runtime::TextFit PrivacyBottomBar::writeInArea(TextField& field, const std::string& text, int maxLines, int startSize,
                                               bool centre) {
  // Taken before the text and fit are applied, so it is the middle of the area as the caller set
  // it.
  const double middle = field.height() / 2;
  int first = startSize;
  // Here -1 starts from the size wholeSize gives, and -2 or less starts from 29; other values are
  // used as they are.
  if (startSize == -1) first = wholeSize(field);
  else if (startSize <= -2) first = 29;
  const double ratio = aspectOnScreen(field);
  field.setText(text);
  runtime::TextFormat bold;
  bold.bold = true;
  // Bold is set before the fit request is made from the field, since bold letters are usually
  // wider and a plain fit could come out too large.
  field.setTextFormat(bold);
  const runtime::TextFit fit = runtime::fitText(field.fitRequest(text, maxLines, first, widenFactor(field)));
  field.applyFit(fit);
  // Replaces y instead of adding to it, so repeated layouts do not drift. With middle 30, text
  // height 40 and ratio 1, y becomes 8.
  if (centre) field.setY(-2 + middle - field.textHeight() * ratio / 2);
  return fit;
}

void PrivacyBottomBar::onLink(TextEvent& e) {
  if (e.text() == "hndShowPrivacy") hndShowPrivacy();
}

void PrivacyBottomBar::onLinkPressed(MouseEvent&) { hndShowPrivacy(); }
void PrivacyBottomBar::onOkPressed(MouseEvent&) { hndOk(); }

void PrivacyBottomBar::hndShowPrivacy() {
  // The policy opens in the bar's own parent, or is given null when the bar has none.
  PrivacyPolicy::INS().show(parent() ? parent()->self() : nullptr);
  sendReport();
}

void PrivacyBottomBar::sendReport() {
  if (m_reportAddress.empty()) return;
  // The callback holds this copy and not the bar, so it still names the right address if show has
  // set another or the bar is gone by then.
  const std::string address = m_reportAddress;
  if (!privacy::reportAddressAllowed(address)) {
    runtime::trace("[privacy] no report to " + address + ": not the learn-more address of the settings");
    return;
  }
  privacy::get(address, [address](const platform::HttpResult& r) {
    if (r.ok) runtime::trace("[LEAR_MORE_CLICK]:" + address);
    else runtime::trace("[errorLEAR_MORE_CLICK]:" + privacy::describe(r));
  });
}

void PrivacyBottomBar::hndOk() {
  PrivacyPolicy& policy = PrivacyPolicy::INS();
  // The agreement is stored before the bar is hidden, and nothing of this object is used after
  // hideBar.
  policy.saveAgree();
  policy.hideBar();
}

}  // namespace game
