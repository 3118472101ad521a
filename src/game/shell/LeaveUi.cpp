/*
 * Puts the exit dialog over the game when the app reports a key or goes to the background. make
 * takes the clip from the art and setUp wires it once; from then on an app event calls putOnTop,
 * and openLeave or openResume chooses the face. Work common to both faces (placing, the dim, the
 * promotion banner, the ad banner) hangs on the dialog's arrival on the stage and its removal.
 * Taps either take the dialog off again or end the app.
 */
#include "game/shell/LeaveUi.h"

#include <charconv>

#include "game/promo/Quorvel.h"
#include "game/shell/GameMain.h"
#include "platform/overlay/OverlayKit.h"
#include "runtime/clips/ClipLibrary.h"
#include "runtime/display/Graphics.h"
#include "runtime/input/Application.h"
#include "runtime/trace/Trace.h"

namespace game {

using runtime::Event;
using runtime::KeyboardEvent;
using runtime::Listener;
using runtime::MouseEvent;
namespace Keyboard = runtime::Keyboard;

namespace {

// A number as the trace shows it: the shortest text that reads back the same.
std::string numberText(double v) {
  char buf[32];
  // to_chars writes no closing zero, so the text is built from the range it filled.
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  return ec == std::errc() ? std::string(buf, end) : std::to_string(v);
}

// Keys the game's own steps play with (steering, pressing): they do not count as the
// device keys that mute the sound.
bool gameControlKey(unsigned code) {
  // Without this exception onKeyDown would mute the sound whenever the player steers.
  return code == Keyboard::LEFT || code == Keyboard::RIGHT || code == Keyboard::UP || code == Keyboard::DOWN ||
         code == Keyboard::SPACE || code == Keyboard::ENTER;
}

}  // namespace

std::shared_ptr<LeaveUi> LeaveUi::make(runtime::Stage& stage, GameMain& root, int width, int height) {
  // A clip of another class also becomes null here and is reported the same way.
  auto dialog = std::dynamic_pointer_cast<LeaveUi>(runtime::ClipLibrary::instance().createClip("LeaveUi"));
  if (!dialog) {
    runtime::trace("the art library has no exit dialog \"LeaveUi\"");
    return nullptr;
  }
  dialog->setName(kName);
  dialog->setUp(stage, root, width, height);
  return dialog;
}

void LeaveUi::setUp(runtime::Stage& stage, GameMain& root, int width, int height) {
  // A missing side follows from the other at 800 : 480; a height of 240 alone gives a width of 400
  // and both ratios 0.5. With neither given, the width is 95% of the stage. When both are given
  // they are kept, so the two ratios may differ and stretch the faces.
  if (width == 0 && height == 0) {
    width = static_cast<int>(stage.stageWidth() * 0.95);
    height = static_cast<int>(width * 480.0 / 800.0);
  } else if (height == 0) {
    height = static_cast<int>(width * 480.0 / 800.0);
  } else if (width == 0) {
    width = static_cast<int>(800.0 * height / 480.0);
  }
  m_uiWidth = width;
  m_uiHeight = height;
  m_widthRatio = width / 800.0;
  m_heightRatio = height / 480.0;
  m_stage = &stage;
  // Weak on the dialog's side, because the root holds the dialog by shared_ptr and two strong
  // pointers would keep both alive.
  m_root = std::static_pointer_cast<GameMain>(root.shared_from_this());
  m_stageWidth = stage.stageWidth();
  m_stageHeight = stage.stageHeight();

  m_resume = getChildByName("resume_ui");
  m_leave = getChildByName("leave_ui");
  for (const auto& face : {m_resume, m_leave}) {
    if (!face) continue;
    face->setScaleX(m_widthRatio);
    face->setScaleY(m_heightRatio);
  }
  auto& app = runtime::Application::instance();
  // These stay connected while the dialog is off the stage, which is how it can bring itself up.
  m_appListeners += app.addEventListener(KeyboardEvent::KEY_DOWN, Listener::method(this, &LeaveUi::onKeyDown));
  m_appListeners += app.addEventListener(Event::DEACTIVATE, Listener::method(this, &LeaveUi::onDeactivate));
  m_appListeners += app.addEventListener(Event::EXITING, Listener::method(this, &LeaveUi::onExiting));
  m_appListeners += app.addEventListener(Event::ACTIVATE, Listener::method(this, &LeaveUi::onActivate));
  // Under the faces, the whole stage: while the dialog is up, nothing of the game beside it
  // takes a touch.
  m_shield = std::make_shared<runtime::Sprite>();
  m_shield->setName(kShieldName);
  runtime::lifelong(m_shield->on(MouseEvent::MOUSE_DOWN, [](Event& e) { e.stopPropagation(); }));
  // Index 0 puts the shield below the faces, so they still get their taps and the shield takes
  // what misses them.
  addChildAt(m_shield, 0);
  setVisible(false);
  runtime::lifelong(addEventListener(Event::ADDED_TO_STAGE, Listener::method(this, &LeaveUi::onAdded)));
  runtime::lifelong(addEventListener(Event::REMOVED_FROM_STAGE, Listener::method(this, &LeaveUi::onRemoved)));
}

// The notice is dispatched on the dialog itself, so whoever wants it listens there. The event
// lives on the stack and must not be kept after the call.
void LeaveUi::sendNotice(const char* type) {
  Event e(type);
  dispatchEvent(e);
}

void LeaveUi::setSound(bool on) {
  if (auto root = m_root.lock()) root->activateSound(on);
}

void LeaveUi::putOnTop() {
  if (m_stage) m_stage->addChild(self());
}

void LeaveUi::onAdded(Event& e) {
  // Reacts to the dialog's own arrival alone. One coming up from a child, such as the banner
  // placed below, would run the placing and Quorvel::show again.
  if (e.target() != this) return;
  setVisible(true);
  setX((m_stageWidth - m_uiWidth) / 2);
  setY((m_stageHeight - m_uiHeight) / 2);
  auto& g = m_shield->graphics();
  // Cleared first, or each opening would lay another translucent layer on the last and darken the
  // dim.
  g.clear();
  g.beginFill(platform::overlay::kNavy, kShieldAlpha);
  // Drawn in the dialog's own coordinates, so its offset is taken back: on a stage 1000 wide with
  // a dialog 950 wide, x is 25 and the rectangle starts at -25, the stage's left edge. The
  // position must be set before this.
  g.drawRect(-x(), -y(), m_stageWidth, m_stageHeight);
  g.endFill();
  runtime::trace(std::to_string(m_uiWidth) + "x" + std::to_string(m_uiHeight));
  runtime::trace("new coordinates : " + numberText(98 * m_widthRatio) + "x" + numberText(204 * m_heightRatio));
  // The promotion banner in the dialog's lower middle, in design units scaled by the
  // ratios; its thumbnails in the container rectangle.
  const double w = m_widthRatio, h = m_heightRatio, a = 386.0 / 780.0, b = 148.0 / 300.0;
  // The factors a and b shrink a 780 x 300 banner layout to the 386 x 148 it gets here: at a width
  // ratio of 1, a thumbnail of 242 units comes out at about 120.
  Quorvel::show("horizontal", 206 * w, 300 * h, 386 * w, 148 * h,
                std::static_pointer_cast<runtime::DisplayObjectContainer>(self()), 20 * a * w, 20 * b * h, 742 * a * w,
                264 * b * h, 242 * a * w);
  if (auto root = m_root.lock()) root->setAdBannerVisible(false);
}

void LeaveUi::onRemoved(Event& e) {
  if (e.target() != this) return;
  setVisible(false);
  // When the root's destructor takes the dialog off, the weak pointer has already expired, so
  // nothing is called on a root that is half destroyed.
  if (auto root = m_root.lock()) root->setAdBannerVisible(true);
}

void LeaveUi::onKeyDown(Event& e) {
  auto* key = e.as<KeyboardEvent>();
  if (!key) return;
  const unsigned code = key->keyCode();
  if (code == Keyboard::BACK) {
    // Holds off the platform's own answer to the back key, so that the player can choose on the
    // leave face first.
    e.preventDefault();
    putOnTop();
    openLeave();
  } else if (code == Keyboard::MENU) {
    putOnTop();
    // What is left after the search key and the game's controls mutes the sound and leaves the
    // dialog alone.
    openLeave();
  } else if (code != Keyboard::SEARCH && !gameControlKey(code)) {
    setSound(false);
  }
}

void LeaveUi::openLeave() {
  sendNotice(EVENT_LEAVE_OPEN);
  if (auto leave = std::dynamic_pointer_cast<runtime::DisplayObjectContainer>(m_leave)) {
    // Adding an equal listener again keeps the first: one reaction per press.
    if (auto yes = leave->getChildByName("leaveui_yes"))
      runtime::lifelong(yes->addEventListener(MouseEvent::CLICK, Listener::method(this, &LeaveUi::onYes)));
    if (auto no = leave->getChildByName("leaveui_no"))
      runtime::lifelong(no->addEventListener(MouseEvent::CLICK, Listener::method(this, &LeaveUi::onNo)));
  }
  if (m_leave) m_leave->setVisible(true);
  if (m_resume) m_resume->setVisible(false);
  // The dialog may have been showing the resume face when the key came; the leave face replaces
  // it, and the flag has to follow.
  resumeOn = false;
}

void LeaveUi::onYes(Event&) {
  runtime::trace("[leave] the player leaves the game");
  runtime::Application::instance().exit();
}

void LeaveUi::onNo(Event&) {
  removeFromParent();
  resumeOn = false;
}

void LeaveUi::onDeactivate(Event&) {
  auto root = m_root.lock();
  if (!root) return;
  // With chartBoostInterstitial set, the move to the background is expected and the game is
  // neither muted nor covered. During loading, activateSound would ignore the call anyway.
  if (!root->chartBoostInterstitial && !root->preloaderActive) {
    setSound(false);
    putOnTop();
    openResume();
  }
  // The flag excuses one deactivation: it is used up here, so the next one opens the resume face.
  if (root->chartBoostInterstitial) root->chartBoostInterstitial = false;
}

void LeaveUi::openResume() {
  sendNotice(EVENT_RESUME_OPEN);
  if (m_leave) m_leave->setVisible(false);
  if (m_resume) {
    m_resume->setVisible(true);
    runtime::lifelong(m_resume->addEventListener(MouseEvent::CLICK, Listener::method(this, &LeaveUi::onResumeTap)));
  }
  resumeOn = true;
}

void LeaveUi::onResumeTap(Event&) {
  sendNotice(EVENT_RESUME_CLOSE);
  if (m_resume) m_resume->setVisible(false);
  removeFromParent();
  resumeOn = false;
  // Coming back to the foreground does not restore the sound, since onActivate does nothing; it
  // stays muted until this tap.
  setSound(true);
}

void LeaveUi::onExiting(Event&) { setSound(false); }

void LeaveUi::onActivate(Event&) {}

void LeaveNoButton::constructed() {
  setButtonMode(true);
  setUseHandCursor(true);
}

}  // namespace game
