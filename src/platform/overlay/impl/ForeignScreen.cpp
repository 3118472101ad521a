/*
 * Shows a full-screen ad card over the stage, or the store page at once, and reports how the
 * player left it. present builds the screen; the install button leads through the leave check to
 * the store page, and the close button, the back button and the BACK key end in finish, which
 * takes the screen down and calls a handler. m_up and m_onStore decide which presses count. The
 * listeners hold a bare this, so takeDown cuts them, while the timer and the leave check, which
 * may answer late, hold weak pointers.
 */
#include "platform/overlay/impl/ForeignScreen.h"

#include "platform/overlay/GrownUpWords.h"
#include "platform/overlay/OverlayKit.h"
#include "runtime/core/Runtime.h"
#include "runtime/display/Graphics.h"
#include "runtime/display/Stage.h"
#include "runtime/input/Application.h"
#include "runtime/time/Timer.h"
#include "runtime/trace/Trace.h"

namespace platform {

using runtime::Event;
using runtime::MouseEvent;
namespace kit = overlay;

namespace {

constexpr int kKeyPriority = 1000;  // ahead of every listener of the game

runtime::Rect stageRect() {
  auto stage = runtime::Runtime::instance().stage();
  if (!stage) return {0, 0, runtime::Stage::kDesignWidth, runtime::Stage::kDesignHeight};
  return {0, 0, stage->stageWidth(), stage->stageHeight()};
}

}  // namespace

std::shared_ptr<ForeignScreen> ForeignScreen::present(Look look, Handlers handlers, bool storeOnly) {
  std::shared_ptr<ForeignScreen> screen(new ForeignScreen(std::move(look), std::move(handlers)));
  // Built only once a shared_ptr owns the screen, since build calls weak_from_this.
  screen->build(storeOnly);
  return screen;
}

ForeignScreen::ForeignScreen(Look look, Handlers handlers) : m_look(std::move(look)), m_handlers(std::move(handlers)) {}

ForeignScreen::~ForeignScreen() { takeDown(); }

void ForeignScreen::build(bool storeOnly) {
  auto stage = runtime::Runtime::instance().stage();
  const runtime::Rect all = stageRect();
  m_node = std::make_shared<runtime::Sprite>();
  m_node->setName(kName);
  m_listeners += kit::cover(*m_node, all, 1);

  // The ad: a card for one game, with the network's badge. Only its install button leads
  // on; the picture and the rest of the card take a press without an answer.
  const auto& words = GrownUpWords::current();
  const double cw = 780, ch = 560;
  const double cx = (all.width - cw) / 2, cy = (all.height - ch) / 2;
  m_ad = std::make_shared<runtime::Sprite>();
  m_ad->setName("ad");
  kit::roundRect(*m_ad, {cx, cy, cw, ch}, 56, kit::kWhite, 6);
  // Down the 560 of the card: picture 40 to 330, title 342 to 402, button 424 to 528.
  kit::picture(*m_ad, m_look.creative.picture, {cx + 40, cy + 40, cw - 80, HouseAds::kLargestPicture});
  auto title = kit::label(m_look.creative.title, 40, cw - 80, 60);
  title->setX(cx + 40);
  title->setY(cy + 342);
  m_ad->addChild(title);
  auto install = std::make_shared<runtime::Sprite>();
  install->setName("btnInstall");
  install->setButtonMode(true);
  install->setMouseChildren(false);
  const runtime::Rect pill{cx + cw / 2 - 170, cy + ch - 136, 340, 104};
  kit::roundRect(*install, pill, 104, kit::kGreen);
  auto arrow = std::make_shared<runtime::Sprite>();
  arrow->setX(pill.x + 62);
  arrow->setY(pill.y + pill.height / 2);
  kit::drawDownArrow(*arrow, 48);
  install->addChild(arrow);
  // The arrow covers 38 to 86 across the pill and the text 104 to 324 of its 340.
  auto installText = kit::label(words.adInstall, 38, pill.width - 120, 56, kit::kWhite);
  installText->setX(pill.x + 104);
  installText->setY(pill.y + 24);
  install->addChild(installText);
  m_listeners += install->on(MouseEvent::CLICK, [this](Event&) { pressInstall(); });
  m_ad->addChild(install);
  auto badge = std::make_shared<runtime::Sprite>();
  badge->setName("badge");
  kit::roundRect(*badge, {cx + 24, cy + 24, 84, 48}, 20, m_look.colour, 4);
  auto ad = kit::label(words.adBadge, 28, 84, 40, kit::kWhite);
  ad->setX(cx + 24);
  ad->setY(cy + 30);
  badge->addChild(ad);
  m_ad->addChild(badge);
  m_node->addChild(m_ad);

  m_close = kit::roundButton("btnClose", cx + cw - 10, cy + 10, 46, kit::kSteel);
  kit::drawCross(*m_close, 30);
  m_close->setVisible(false);
  m_listeners += m_close->on(MouseEvent::CLICK, [this](Event&) { pressClose(); });
  m_node->addChild(m_close);

  m_up = true;
  if (stage) stage->addChild(m_node);
  m_listeners += m_node->on(Event::ENTER_FRAME, [this](Event&) { keepOnTop(); });
  m_listeners += runtime::Application::instance().on(runtime::KeyboardEvent::KEY_DOWN, [this](Event& e) { onKey(e); },
                                                     {.priority = kKeyPriority});
  // finish answers this with activate before it calls the handler.
  runtime::Application::instance().deactivate();
  if (storeOnly) {
    // The store page starts no close timer: it is left by its back button or the BACK key.
    buildStorePage();
    return;
  }
  std::weak_ptr<ForeignScreen> weak = weak_from_this();
  m_closeTimer = runtime::setTimeout(
      [weak] {
        if (auto self = weak.lock()) self->showClose();
      },
      kCloseAfterSeconds * 1000);
}

void ForeignScreen::showClose() {
  // The timer has run, so its id is spent and takeDown must not clear it later.
  m_closeTimer = 0;
  // The store page may have opened before the time was up, and the close button belongs to the ad
  // alone.
  if (!m_up || m_onStore) return;
  m_closeShown = true;
  m_close->setVisible(true);
}

void ForeignScreen::buildStorePage() {
  m_onStore = true;
  m_ad->setVisible(false);
  m_close->setVisible(false);
  const runtime::Rect all = stageRect();
  auto page = std::make_shared<runtime::Sprite>();
  page->setName("storePage");
  kit::roundRect(*page, all, 0, kit::kCloud, 0);
  kit::roundRect(*page, {0, 0, all.width, 130}, 0, m_look.colour, 0);
  kit::picture(*page, m_look.creative.picture, {all.width / 2 - 170, 190, 340, 240});
  auto title = kit::label(m_look.creative.title, 40, all.width - 200, 60);
  title->setX(100);
  title->setY(460);
  page->addChild(title);
  for (int i = 0; i < 5; ++i) kit::drawStar(*page, all.width / 2 + (i - 2) * 70, 580, 28, kit::kYellow);
  auto back = kit::roundButton("btnBack", 80, 65, 46, kit::kNavy);
  kit::drawBackArrow(*back, 44);
  m_listeners += back->on(MouseEvent::CLICK, [this](Event&) { pressBack(); });
  page->addChild(back);
  m_node->addChild(page);
}

void ForeignScreen::keepOnTop() {
  auto* parent = m_node ? m_node->parent() : nullptr;
  // Moved only when something lies above it, so a frame without a change does not reorder the
  // parent's children.
  if (parent && parent->getChildIndex(m_node.get()) != parent->numChildren() - 1) parent->bringToFront(m_node);
}

void ForeignScreen::onKey(Event& e) {
  if (!m_up) return;
  // The game does not hear keys while another party's screen has the device.
  e.stopImmediatePropagation();
  auto* key = e.as<runtime::KeyboardEvent>();
  if (!key || key->keyCode() != runtime::Keyboard::BACK) return;
  // Held off whether or not the press below is accepted.
  e.preventDefault();
  if (m_onStore) pressBack();
  else pressClose();
}

bool ForeignScreen::pressClose() {
  if (!closeReachable()) return false;
  runtime::trace("[" + m_look.tag + "] ad closed");
  finish(m_handlers.closed);
  return true;
}

// True means that the press was taken, not that the store page opened: the check may let the
// player through later or not at all.
bool ForeignScreen::pressInstall() {
  if (!m_up || m_onStore) return false;
  runtime::trace("[" + m_look.tag + "] install pressed");
  std::weak_ptr<ForeignScreen> weak = weak_from_this();
  HouseAds::throughLeaveCheck(m_node.get(), [weak] {
    auto self = weak.lock();
    // Asked again because the check can answer after the screen has closed, or a second time after
    // two presses.
    if (!self || !self->m_up || self->m_onStore) return;
    runtime::trace("[" + self->m_look.tag + "] ad pressed: the store page of " + self->m_look.creative.title +
                   " opens");
    // The page stands before clicked runs, so the handler finds the screen in its new state.
    self->buildStorePage();
    if (self->m_handlers.clicked) self->m_handlers.clicked();
  });
  return true;
}

bool ForeignScreen::pressBack() {
  if (!onStorePage()) return false;
  runtime::trace("[" + m_look.tag + "] back from the store page");
  finish(m_handlers.returned);
  return true;
}

void ForeignScreen::finish(const std::function<void()>& then) {
  auto keep = shared_from_this();  // a handler may drop the screen
  // The reference leads into m_handlers, so a copy is called, which a change to the screen's
  // handlers cannot touch.
  auto handler = then;
  // Down and active again before the handler, which may then present the next screen.
  takeDown();
  runtime::Application::instance().activate();
  if (handler) handler();
}

void ForeignScreen::takeDown() {
  // finish and later the destructor both come here; the second call does nothing.
  if (!m_up) return;
  m_up = false;
  m_onStore = false;
  m_closeShown = false;
  runtime::clearTimeout(m_closeTimer);
  m_closeTimer = 0;
  m_listeners.disconnectAll();
  if (m_node) m_node->removeFromParent();
}

}  // namespace platform
