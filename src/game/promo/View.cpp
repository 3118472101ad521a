/*
 * Runs a scrolling list of games in which 11 row objects stand for a list of any length. build
 * makes the skin and rows, redraw sets the list, and show puts the skin on a stage; build must
 * come before show, which uses the skin unchecked. Input handlers just record state (m_pressed,
 * m_holdSpeed, m_pressedRow), and update turns it into a speed once a frame and hands the distance
 * to move. When the strip has gone two rows past its slack, move takes two rows from one end,
 * refills them through drawRow and puts them at the other.
 */
#include "game/promo/View.h"

#include <cmath>

#include "game/promo/MoreGamesApp.h"
#include "game/promo/Quorvel.h"
#include "game/promo/localization/LocQUORVEL.h"
#include "runtime/clips/ClipLibrary.h"
#include "runtime/core/Runtime.h"
#include "runtime/display/Bitmap.h"
#include "runtime/text/TextField.h"

namespace game {

using runtime::ClipPtr;
using runtime::Event;
using runtime::MouseEvent;
using runtime::NodePtr;
using runtime::TextField;

namespace {

// An unknown symbol gives an empty clip, not null, so build can go on; the child lookups in it
// then find nothing, which is why each looked-up child is tested before use.
ClipPtr makeClip(const char* symbol) {
  if (auto c = runtime::ClipLibrary::instance().createClip(symbol)) return c;
  return std::make_shared<runtime::MovieClip>();
}

// A null node, or one that is no container, gives null, so lookups can be nested without a test at
// each level.
template <class T = runtime::DisplayObject>
std::shared_ptr<T> childOf(const NodePtr& node, const char* name) {
  auto c = std::dynamic_pointer_cast<runtime::DisplayObjectContainer>(node);
  return c ? c->child<T>(name) : nullptr;
}

std::shared_ptr<TextField> textIn(const NodePtr& node, const char* name) { return childOf<TextField>(node, name); }

void localize(const std::shared_ptr<TextField>& field, const char* key) {
  if (field) LocQUORVEL::INS().locText(field, key, 1, true, LocQUORVEL::CASE_UP);
}

}  // namespace

View::View(MoreGamesApp& app, std::function<void(const GameInfo&)> onClick)
    : m_app(app), m_onClick(std::move(onClick)), m_frames(std::make_shared<runtime::Sprite>()) {
  // The screen hears the frames from the start, in the place among the game's frame
  // listeners it had when it was made with the catalogue; it is made when first needed.
  m_connections += m_frames->on(Event::ENTER_FRAME, [this](Event&) {
    if (m_open) update();
  });
}

// The listeners capture this as a bare pointer, so they must be cut before the object goes.
View::~View() { dispose(); }

void View::build() {
  if (m_built) return;
  m_built = true;
  m_skin = makeClip("McMoreGamesAppSkin");
  m_skin->setName("moreGamesApp");
  m_skin->setVisible(false);
  m_skin->setX(5000);
  m_holder = std::make_shared<runtime::Sprite>();
  m_holder->setName("rows");
  m_holder->setX(kRowsLeft);
  // With the strip's start at 3 * 128 = 384, the first row's top stands at 384 - 268 = 116 in the
  // skin.
  m_holder->setY(-2 * BTN_H - 12);
  m_strip = std::make_shared<runtime::Sprite>();
  m_strip->setName("strip");
  m_strip->setY(3 * BTN_H);
  std::static_pointer_cast<runtime::DisplayObjectContainer>(m_holder)->addChild(m_strip);
  // Index 1 puts the rows just above the skin's lowest child and below the rest, so the head and
  // scroll buttons stay on top. An empty skin takes index 0.
  m_skin->addChildAt(m_holder, std::min(1, m_skin->numChildren()));
  auto strip = std::static_pointer_cast<runtime::DisplayObjectContainer>(m_strip);
  for (int i = 0; i < kRows; ++i) {
    auto row = std::make_shared<Row>();
    row->clip = makeClip("McMoreGamesAppBtn");
    row->clip->setName("row" + std::to_string(i));
    row->clip->setY(i * BTN_H);
    row->inx = i;
    strip->addChild(row->clip);
    if (auto install = childOf(row->clip, "btnInstall")) {
      if (auto c = std::dynamic_pointer_cast<runtime::DisplayObjectContainer>(install)) c->setMouseChildren(false);
      localize(textIn(install, "txt"), LocQUORVEL::IDS_TR_INSTALL);
    }
    localize(textIn(childOf(row->clip, "featured"), "txt"), LocQUORVEL::IDS_TR_NEW);
    // The row owns its clip and the clip owns these listeners; a strong pointer here would close a
    // cycle and the row would never be freed.
    std::weak_ptr<Row> weak = row;
    m_connections += row->clip->on(MouseEvent::MOUSE_DOWN, [this, weak](Event&) { m_pressedRow = weak; });
    m_connections += row->clip->on(MouseEvent::MOUSE_UP, [this, weak](Event& e) {
      if (auto r = weak.lock()) onRowUp(r, e);
    });
    m_rowOrder.push_back(row);
    drawRow(*row);
  }
  auto head = childOf(m_skin, "mcHead");
  localize(textIn(head, "txt"), LocQUORVEL::IDS_TR_MORE_GAMES);
  if (auto closeButton = childOf(head, "btnClose")) {
    m_connections += closeButton->on(MouseEvent::MOUSE_UP, [this](Event&) {
      // The test and the event must come before close(), after which visible() is false.
      if (visible()) {
        Event e(Quorvel::MOREAPPS_DISMISSED);
        Quorvel::DISPACHER().dispatchEvent(e);
      }
      close();
    });
  }
  m_btnUp = childOf(m_skin, "btnUp");
  m_btnDown = childOf(m_skin, "btnDown");
  auto hold = [this](double speed) {
    return [this, speed](Event& e) {
      m_holdSpeed = speed;
      e.stopPropagation();  // a held scroll button is not a drag
    };
  };
  if (m_btnUp) m_connections += m_btnUp->on(MouseEvent::MOUSE_DOWN, hold(-BTN_SCROLL_SPD));
  if (m_btnDown) m_connections += m_btnDown->on(MouseEvent::MOUSE_DOWN, hold(BTN_SCROLL_SPD));
}

void View::dispose() {
  m_connections.disconnectAll();
  m_stageConnections.disconnectAll();
  if (m_skin) m_skin->removeFromParent();
  m_stage = nullptr;
  m_open = false;
}

bool View::visible() const { return m_open && m_skin && m_skin->onStage(); }

double View::stripOffset() const { return m_strip ? m_strip->y() : 0; }

// The listeners stay connected after close(), so showing again on the same stage adds none. That
// is why the stage handlers test m_open themselves; another stage replaces the old connections.
void View::listenToStage(runtime::Stage& stage) {
  if (m_stage == &stage) return;
  m_stageConnections.disconnectAll();
  m_stage = &stage;
  m_stageConnections += stage.on(MouseEvent::MOUSE_DOWN, [this](Event& e) { onStageDown(e); });
  m_stageConnections += stage.on(MouseEvent::MOUSE_UP, [this](Event& e) { onStageUp(e); });
}

void View::show(runtime::Stage& stage) {
  listenToStage(stage);
  LocQUORVEL::INS().loadCookiesOrUseOSlangOrSetDefault();
  // The two axes scale apart, so the skin fills any stage: a 1920 x 1080 one gives 1.5 and 1.125.
  m_skin->setScaleX(stage.stageWidth() / kDesignWidth);
  m_skin->setScaleY(stage.stageHeight() / kDesignHeight);
  m_skin->setX(0);
  m_skin->setY(0);
  m_skin->setVisible(true);
  stage.addChild(m_skin);
  m_open = true;
  m_speed = 0;
  m_pressed = m_wasPressed = m_scrolling = false;
  showScrollButtons();  // right from the first picture, before the first frame
}

void View::close() {
  // m_stage is set by show alone, so a stage here also means that the skin exists.
  if (!m_stage) return;
  m_skin->setVisible(false);
  m_skin->setX(5000);
  m_skin->removeFromParent();
  m_open = false;
  m_speed = 0;
  m_pressed = m_wasPressed = m_scrolling = false;
}

// The strings themselves are not read here: the list gives the count, and each row asks m_app by
// position, so both must be in the same order. The scroll position is kept.
void View::redraw(const std::vector<std::string>& list) {
  m_list = list;
  for (auto& row : m_rowOrder) drawRow(*row);
}

void View::drawRow(Row& row) {
  auto title = textIn(row.clip, "txtTitle");
  if (row.inx < static_cast<int>(m_list.size())) {
    row.clip->setVisible(true);
    row.gl = m_app.getGameInfo(static_cast<std::size_t>(row.inx));
    if (!row.gl) {
      row.clip->setVisible(false);
      return;
    }
    if (title) title->setText(row.gl->title);
    if (auto badge = childOf(row.clip, "featured")) badge->setVisible(row.gl->featured != 0);
    drawIcon(row);
  } else {
    row.clip->setVisible(false);
    // Clearing the entry also makes onRowUp ignore the row. Recycling can give a row a position
    // past the end of the list, which ends here.
    row.gl.reset();
    if (title) title->setText("");
  }
}

// In "ico", child 0 is the placeholder and child 1 the loaded picture. The old picture goes first,
// because a recycled row would otherwise show another game's icon while its own is loading.
void View::drawIcon(Row& row) {
  auto ico = childOf<runtime::DisplayObjectContainer>(row.clip, "ico");
  auto spinner = childOf(row.clip, "loadingCircle");
  if (!ico) return;
  auto skeleton = ico->numChildren() > 0 ? ico->getChildAt(0) : nullptr;
  if (skeleton) skeleton->setVisible(true);
  if (spinner) spinner->setVisible(true);
  if (ico->numChildren() > 1) ico->removeChildAt(1);
  if (!row.gl || !row.gl->icon_loaded || !row.gl->icon_bmp) return;
  auto bitmap = std::make_shared<runtime::Bitmap>(row.gl->icon_bmp, true);
  bitmap->setName("icon");
  if (skeleton) {
    const runtime::Rect b = skeleton->getBounds(ico.get());
    bitmap->setX(b.x);
    bitmap->setY(b.y);
    bitmap->setWidth(b.width);
    bitmap->setHeight(b.height);
    skeleton->setVisible(false);
  }
  ico->addChildAt(bitmap, 1);
  if (spinner) spinner->setVisible(false);
  m_app.iconShown(*row.gl);
}

// Never less than 104 design units, then scaled by the stage's width: 104 on a 1920 wide stage
// gives 156. Before the first show the runtime's stage serves, or the design width if there is
// none.
double View::iconSide() const {
  double side = 104;  // the placeholder's size in the art
  if (!m_rowOrder.empty()) {
    auto ico = childOf<runtime::DisplayObjectContainer>(m_rowOrder.front()->clip, "ico");
    if (ico && ico->numChildren() > 0) side = std::max(side, ico->getChildAt(0)->getBounds(ico.get()).width);
  }
  const auto& stage = runtime::Runtime::instance().stage();
  const double stageWidth = m_stage ? m_stage->stageWidth() : stage ? stage->stageWidth() : kDesignWidth;
  return side * stageWidth / kDesignWidth;
}

int View::pointerY() const {
  // The finger's height in the skin's own units, so the strip follows it exactly.
  if (!m_stage) return 0;
  return static_cast<int>(m_skin->globalToLocal(m_stage->pointer()).y);
}

void View::update() {
  // The held speed is set anew each frame, and as a held button leaves m_pressed false, the
  // damping below applies once: 36 * 0.9 = 32.4, so the strip moves 32 units a frame.
  if (m_holdSpeed != 0) m_speed = m_holdSpeed;
  showScrollButtons();
  if (++m_spinnerFrame >= 20) m_spinnerFrame = 1;
  for (auto& row : m_rowOrder) {
    if (auto spinner = childOf<runtime::MovieClip>(row->clip, "loadingCircle"); spinner && spinner->visible())
      spinner->gotoAndStop(m_spinnerFrame);
  }
  const int y = pointerY();
  if (m_pressed) {
    // A finger moving up gives a positive speed, which brings later rows into view.
    m_speed = m_lastY - y;
    m_lastY = y;
    if (std::fabs(m_speed) > std::fabs(m_maxSpeed)) m_maxSpeed = m_speed;
  } else {
    m_speed *= 0.9;
  }
  // The peak is halved each frame, so recent movement counts most. A finger that moved 40 units in
  // its last frame leaves 20, and the glide starts at 20, then 18, 16.2 and so on until it falls
  // below 1.
  if (m_wasPressed && !m_pressed) m_speed = m_maxSpeed;  // a fling
  m_wasPressed = m_pressed;
  m_maxSpeed /= 2;
  // Up to 3 units a frame still counts as a tap, so a trembling finger can open a game.
  if (m_pressed && std::fabs(m_speed) > 3) m_scrolling = true;
  if (std::fabs(m_speed) < 1) return;
  const int d = m_speed > 0 ? 1 : -1;
  const double a = std::fabs(m_speed);
  // move recycles at most once in each direction per call, so a long way is cut into row-high
  // steps: 300 units become 128, 128 and 44.
  const int whole = static_cast<int>(a / BTN_H);
  for (int i = 0; i < whole; ++i) move(d * BTN_H);
  move(static_cast<int>(d * (a - BTN_H * whole)));
}

void View::showScrollButtons() {
  const int n = static_cast<int>(m_list.size());
  if (m_btnUp) m_btnUp->setVisible(n > VISIBLE_BUTTONS_ON_SCREEN && m_strip->y() < 3 * BTN_H);
  if (m_btnDown) {
    // With 20 games the limit is -1408 + 153.6, cut to -1254, so the button goes 79 units before
    // the strip's lowest place, -1333.
    const int limit = static_cast<int>(-BTN_H * (n - 9) + 153.6);
    m_btnDown->setVisible(n > VISIBLE_BUTTONS_ON_SCREEN && m_strip->y() > limit);
  }
}

// m_shift is the strip's slack since the last recycling, kept between -256 and 256 on return; the
// strip's own y runs on through the whole list.
void View::move(int m) {
  const int n = static_cast<int>(m_list.size());
  m_strip->setY(m_strip->y() - m);
  m_shift -= m;
  // A list that fits the row objects stops by its own length. With 8 games the strip stops at 203;
  // with 5 the clamp sets m_shift to 459, above 256, so the step below puts the strip back at 384
  // and the list stays at its top.
  if (n <= kRows) {
    const int free = VISIBLE_BUTTONS_ON_SCREEN - n;
    if (m_shift < free * BTN_H + BTN_BORDER_OFFSET) {
      m_shift = free * BTN_H + BTN_BORDER_OFFSET;
      m_strip->setY((free + 1) * BTN_H + BTN_BORDER_OFFSET);
    }
  }
  if (m_shift < -2 * BTN_H) {
    recycleTopToBottom();
    m_shift += 2 * BTN_H;
  }
  if (m_shift > 2 * BTN_H) {
    recycleBottomToTop();
    m_shift -= 2 * BTN_H;
  }
}

void View::recycleTopToBottom() {
  const int n = static_cast<int>(m_list.size());
  // No rows are left to bring in. The caller adds 256 to the -512 set here, so m_shift stays at
  // its lower edge while the strip moves on to its lowest place.
  if (kRows + m_topIndex >= n) {
    m_shift = -4 * BTN_H;
    const double lowest = -BTN_H * (n - 9) + BTN_BORDER_OFFSET;
    if (m_strip->y() < lowest) m_strip->setY(lowest);
    return;
  }
  for (int k = 0; k < 2; ++k) {
    ++m_topIndex;
    auto row = m_rowOrder.front();
    m_rowOrder.pop_front();
    // A row jumps the height of all 11, 1408 units, to just below the last one. From m_topIndex 0
    // the two moved rows take positions 11 and 12.
    row->clip->setY(row->clip->y() + BTN_H * kRows);
    row->inx = m_topIndex + 10;
    drawRow(*row);
    m_rowOrder.push_back(row);
  }
}

void View::recycleBottomToTop() {
  // At the top the strip snaps to its start; the caller takes 256 from the 512 set here, leaving
  // m_shift at its upper edge.
  if (m_topIndex <= 0) {
    m_strip->setY(3 * BTN_H);
    m_shift = 4 * BTN_H;
    return;
  }
  for (int k = 0; k < 2; ++k) {
    --m_topIndex;
    auto row = m_rowOrder.back();
    m_rowOrder.pop_back();
    row->clip->setY(row->clip->y() - BTN_H * kRows);
    row->inx = m_topIndex;
    drawRow(*row);
    m_rowOrder.push_front(row);
  }
}

void View::onStageDown(Event&) {
  if (!m_open || m_pressed) return;
  m_pressed = true;
  // Taking the height now keeps the first pressed frame from measuring against an old touch.
  m_lastY = pointerY();
  m_maxSpeed = 0;
}

void View::onStageUp(Event&) {
  m_holdSpeed = 0;
  m_pressed = false;
  m_scrolling = false;
}

void View::onRowUp(const std::shared_ptr<Row>& row, Event& e) {
  // A tap counts when the press began on this same row object and no drag came between.
  if (!row || !m_open || m_scrolling || m_pressedRow.lock() != row) return;
  const std::shared_ptr<GameInfo> game = row->gl;
  if (!game) return;
  // The callback gets its own copy, so changes to the shared entry during the call do not reach
  // it.
  const GameInfo entry = *game;
  m_holdSpeed = 0;
  m_pressed = false;
  m_scrolling = false;
  // The release goes no further, so what onStageUp would clear has been cleared above.
  e.stopPropagation();
  if (m_onClick) m_onClick(entry);
}

}  // namespace game
