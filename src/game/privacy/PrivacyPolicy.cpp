/*
 * Keeps one shared viewer that fills a text field with the policy and scrolls it by dragging, and
 * asks on demand whether the consent bar is needed. INS makes the viewer and starts it: the cached
 * page is laid out first, then the fetch goes out, and its answer comes back through request to
 * onPolicy and layOut. Measuring is put off until the text is shown, dragged or asked for its
 * bottom limit. The frame handler drives both the repeated fetches and the drag, using the top and
 * bottom limits that also place the thumb.
 */
#include "game/privacy/PrivacyPolicy.h"

#include <cmath>

#include "game/privacy/ConsentAnswer.h"
#include "game/privacy/PolicyText.h"
#include "game/privacy/PrivacyBottomBar.h"
#include "game/privacy/PrivacyFiles.h"
#include "game/privacy/PrivacyRequests.h"
#include "platform/overlay/GrownUpWords.h"
#include "platform/settings/Settings.h"
#include "runtime/clips/ClipLibrary.h"
#include "runtime/display/Stage.h"
#include "runtime/text/RichText.h"
#include "runtime/text/StyleSheet.h"
#include "runtime/trace/Trace.h"

namespace game {

using runtime::Event;
using runtime::Listener;
using runtime::MouseEvent;

namespace {

// A reference to the owning pointer, so INS can fill it and reset can empty it. This ownership
// keeps the viewer alive while it is on no stage.
std::shared_ptr<PrivacyPolicy>& held() {
  static std::shared_ptr<PrivacyPolicy> viewer;
  return viewer;
}

template <class T>
std::shared_ptr<T> make(const char* symbol) {
  auto made = std::dynamic_pointer_cast<T>(runtime::ClipLibrary::instance().create(symbol));
  if (made) return made;
  runtime::trace(std::string("[privacy] the art has no ") + symbol + " of its class: it is left empty");
  return std::make_shared<T>();
}

// Walks up the parents, starting with the node itself, so a press on a child of the close button
// counts as a press on the button. A null node, or one that is no display object, gives false.
bool within(const runtime::EventDispatcher* node, const runtime::NodePtr& ancestor) {
  for (auto* n = dynamic_cast<const runtime::DisplayObject*>(node); n; n = n->parent())
    if (n == ancestor.get()) return true;
  return false;
}

}  // namespace

PrivacyPolicy& PrivacyPolicy::INS() {
  auto& viewer = held();
  // The pointer is stored before start runs, so a call to INS from within start finds this viewer
  // and does not make a second one.
  if (!viewer) {
    viewer = make<PrivacyPolicy>("McPolicy");
    viewer->setName("privacyPolicy");  // what scripts and tests find it by
    viewer->start();
  }
  return *viewer;
}

void PrivacyPolicy::reset() {
  auto& viewer = held();
  if (!viewer) return;
  // Pending requests are cancelled and listeners, including those on the stage, are cut while the
  // viewer still exists. Releasing the pointer comes last because the steps before it work on the
  // object.
  for (auto id : viewer->m_requests) platform::Http::instance().cancel(id);
  viewer->m_listeners.disconnectAll();
  viewer->hide();
  viewer->hideBar();
  viewer.reset();
}

void PrivacyPolicy::constructed() {
  m_txt = child<runtime::TextField>("txt");
  m_btnScroll = getChildByName("btnScroll");
  m_btnClose = getChildByName("btnClose");
  if (m_txt) {
    m_txt->setCondenseWhite(true);  // the page's own line ends are not breaks
    m_artSize = m_txt->defaultTextFormat().size.value_or(m_artSize);
    // The text scrolls inside the window the art marks out.
    if (auto window = getChildByName("textMask")) m_txt->setMask(window);
  }
}

void PrivacyPolicy::start() {
  m_bar = make<PrivacyBottomBar>("McPrivacyBottomBar");
  m_bar->setName("privacyBar");
  m_listeners += addEventListener(Event::ENTER_FRAME, Listener::method(this, &PrivacyPolicy::onEnterFrame));
  // The top limit is the field's place in the art, so it is read before layOut moves the field.
  if (m_txt) m_topLimit = m_txt->y();
  privacy::removeLeftovers();
  layOut(privacy::readCachedPolicy(), false);
  fetchPolicy();
}

void PrivacyPolicy::request(const std::string& url, void (PrivacyPolicy::*answer)(const platform::HttpResult&),
                            std::size_t maxBytes) {
  // The callback holds the viewer weakly, so an answer that arrives after reset is dropped. The id
  // sits in shared memory because the callback is built before get returns it; taking it off the
  // list leaves there just the requests that reset still has to cancel.
  std::weak_ptr<PrivacyPolicy> weak = std::static_pointer_cast<PrivacyPolicy>(shared_from_this());
  auto id = std::make_shared<platform::Http::RequestId>(0);  // answers come later, never inside get
  *id = privacy::get(
      url,
      [weak, answer, id](const platform::HttpResult& r) {
        if (auto self = weak.lock()) {
          std::erase(self->m_requests, *id);
          ((*self).*answer)(r);
        }
      },
      maxBytes, true);
  m_requests.push_back(*id);
}

void PrivacyPolicy::fetchPolicy() {
  request(platform::Settings::instance().privacyPolicyUrl, &PrivacyPolicy::onPolicy, privacy::kMaxPageBytes);
}

void PrivacyPolicy::onPolicy(const platform::HttpResult& r) {
  // A failed fetch leaves the field as it is. If that is the connect message, onEnterFrame asks
  // again later; a policy on show is not fetched again.
  if (!r.ok) {
    runtime::trace("[errorPrivacyLoad]:" + privacy::describe(r));
    return;
  }
  layOut(r.body, true);
}

const std::string& PrivacyPolicy::connectMessage() { return platform::GrownUpWords::current().policyConnect; }

bool PrivacyPolicy::showsConnectMessage() const { return m_txt && m_txt->text() == connectMessage(); }

void PrivacyPolicy::layOut(const std::string& text, bool fresh) {
  if (!m_txt) return;
  // An empty cache at start also ends here and brings the connect message. A bad fetched page
  // replaces nothing when a policy is already on show.
  if (!privacy::isUsablePolicy(text)) {
    if (fresh && m_showsPolicy) {
      runtime::trace("[privacy] the page fetched is no policy (" + std::to_string(privacy::characterCount(text)) +
                     " characters): the policy on show stays");
      return;
    }
    showConnectMessage();
    return;
  }
  m_txt->setY(kTextTop);
  placeThumb();
  m_txt->setHeight(15000);
  std::string html = runtime::normalizeText(text);
  if (fresh) {
    html = privacy::cutToBody(privacy::cleanUpPolicy(std::move(html)));
    // Cached as fetched and tidied; the page read back from the cache is not written again.
    if (std::string why; !privacy::writeCachedPolicy(html, why))
      runtime::trace("[privacy] the policy is not cached: " + why);
  }
  auto sheet = std::make_shared<runtime::StyleSheet>();
  // Links bold and orange; headings larger and lines a little apart, for reading.
  sheet->parseCSS(std::string("a { color: ") + LINK_COLOR +
                  "; font-weight: bold } h1 { font-size: 28; color: #2F80ED } h2 { font-size: 24; color: #2F80ED } "
                  "body { leading: 4 }");
  m_txt->setStyleSheet(sheet);
  runtime::TextFormat own;  // the connect message's size and alignment are not the policy's
  own.size = m_artSize;
  own.align = runtime::TextAlign::Left;
  m_txt->setDefaultTextFormat(own);
  // Long words are broken just for display, after the cache was written, so the cached page keeps
  // them whole.
  m_txt->setHtmlText(privacy::breakLongWords(html));
  m_showsPolicy = true;
  // Laid out when first seen: a cached page costs the first frames nothing.
  m_unmeasured = true;
}

void PrivacyPolicy::measure() {
  if (!m_unmeasured || !m_txt) return;
  m_unmeasured = false;
  // A text 1500 high gives a field of 1600 and a bottom limit of 400 - 1600 = -1200. At that
  // position the field's lower edge stands at 400, with the extra 100 as room below the last line.
  m_txt->setHeight(m_txt->textHeight() + 100);
  m_bottomLimit = std::trunc(400 - m_txt->height());
}

void PrivacyPolicy::showConnectMessage() {
  m_txt->setHeight(kConnectHeight);
  runtime::TextFormat message;
  message.size = kConnectSize;
  message.align = runtime::TextAlign::Center;
  m_txt->setDefaultTextFormat(message);
  m_txt->setText(connectMessage());
  m_txt->setY(m_bottomLimit);
  placeThumb();
  m_showsPolicy = false;
}

// The thumb runs from -260, with the text at its top, to 295, with it at its bottom.
void PrivacyPolicy::placeThumb() {
  if (!m_btnScroll || !m_txt) return;
  const double span = m_bottomLimit - m_topLimit;
  // With limits -340 and -1200, a text at -770 is halfway: f is 0.5 and the thumb goes to 17.5.
  // Equal limits would divide by zero, so they count as the top.
  const double f = span != 0 ? (m_txt->y() - m_topLimit) / span : 0;
  m_btnScroll->setY(-260 + 555 * f);
}

double PrivacyPolicy::pointerY() const {
  const runtime::Stage* s = stage();
  // Taken in the viewer's own coordinates, so the text follows the pointer at whatever scale show
  // set. Off the stage the last value is returned, which makes the movement zero.
  return s ? globalToLocal(s->pointer()).y : m_lastPointerY;
}

void PrivacyPolicy::onEnterFrame(Event&) {
  // The order of the tests matters: the countdown runs down just while the connect message shows
  // and tries are left. The first repeat comes after 240 such frames, and after five repeats
  // m_callTry stops them for this viewer's lifetime.
  if (showsConnectMessage() && m_callTry < CALL_TRY_MAX && --m_callTryCountdown <= 0) {
    m_callTryCountdown = CALL_TRY_EVERY_SEC;
    ++m_callTry;
    fetchPolicy();
  }
  if (!m_pressed || !m_txt) return;
  measure();
  const double y = pointerY();
  // Each frame adds the pointer's movement since the last one, then holds the result within the
  // limits.
  double position = m_txt->y() + (y - m_lastPointerY);
  m_lastPointerY = y;
  if (position > m_topLimit) position = m_topLimit;
  if (position < m_bottomLimit) position = m_bottomLimit;
  m_txt->setY(position);
  placeThumb();
}

void PrivacyPolicy::onPress(MouseEvent& e) {
  e.stopPropagation();  // nothing under the viewer hears the press
  // Sets the starting point of the drag; without it the first frame would jump by the distance
  // from the previous press.
  m_lastPointerY = pointerY();
  if (m_btnClose && within(e.target(), m_btnClose)) {
    hide();
    return;
  }
  m_pressed = true;
}

void PrivacyPolicy::onRelease(MouseEvent&) { m_pressed = false; }

void PrivacyPolicy::show(const runtime::NodePtr& container) {
  runtime::Stage* stage = container ? container->stage() : nullptr;
  if (!stage) return;
  // The listeners are added on the first show that has a stage and kept through hide, so showing
  // again does not double them.
  if (!m_inited) {
    m_inited = true;
    m_listeners += addEventListener(MouseEvent::MOUSE_DOWN, Listener::method(this, &PrivacyPolicy::onPress));
    // A release anywhere: heard on the way down as well, so no node can keep it.
    m_listeners += stage->addEventListener(MouseEvent::MOUSE_UP, Listener::method(this, &PrivacyPolicy::onRelease));
    m_listeners +=
        stage->addEventListener(MouseEvent::MOUSE_UP, Listener::method(this, &PrivacyPolicy::onRelease), true);
  }
  measure();
  // A stage 1152 high gives a scale of 1.5. The viewer's origin goes to the middle of the stage.
  const double scale = stage->stageHeight() / kDesignHeight;
  setScaleX(scale);
  setScaleY(scale);
  setX(stage->stageWidth() / 2);
  setY(stage->stageHeight() / 2);
  stage->addChild(self());
}

void PrivacyPolicy::hide() {
  // Ends a drag in progress, so the text does not follow the pointer when the viewer is shown
  // again.
  m_pressed = false;
  removeFromParent();
}

void PrivacyPolicy::EUzone(const runtime::NodePtr& root, int barHeight) {
  // The root is held weakly: if it is gone when the answer comes, no bar is shown. Setting
  // show_EUbar undoes an earlier hideBar.
  m_root = root;
  show_EUbar = true;
  if (barHeight != 0) m_barHeight = barHeight;
  request(platform::Settings::instance().privacyEuzoneUrl, &PrivacyPolicy::onConsentAnswer, privacy::kMaxAnswerBytes);
}

void PrivacyPolicy::onConsentAnswer(const platform::HttpResult& r) {
  if (!r.ok) {
    runtime::trace("[errorPrivacyEUzone]:" + privacy::describe(r));
    return;
  }
  // The agreement is read when the answer arrives, so one given while the request was under way
  // still counts.
  if (privacy::readAgreement()) return;
  const privacy::ConsentAnswer answer = privacy::readConsentAnswer(r.body);
  for (const auto& why : answer.refused) runtime::trace("[privacy] consent answer: " + why);
  if (!answer.inZone || !show_EUbar) return;
  auto root = m_root.lock();
  if (!root) return;
  m_bar->show(root, m_barHeight, answer.message, answer.linkWords, answer.reportAddress, answer.okayText);
}

void PrivacyPolicy::hideBar() {
  show_EUbar = false;
  if (m_bar) m_bar->removeFromParent();
}

void PrivacyPolicy::saveAgree() {
  // A failed write is just traced; with no agreement stored, a later consent answer can bring the
  // bar back.
  if (std::string why; !privacy::writeAgreement(why)) runtime::trace("[privacy] the agreement is not stored: " + why);
}

}  // namespace game
