/*
 * Feeds pointer, touch and frame input to a stage and checks which nodes hear which events and in
 * what order. Tests place filled rectangles at known stage positions, attach listeners that write
 * "type:name" into a log, then call pointerDown, pointerMove, pointerUp or advanceFrame and
 * compare the log. Point 0 is the primary one and acts as the mouse; other points matter only in
 * touch mode. The Application object is shared by the whole process, so its state is reset around
 * the tests. The last tests cover ENTER_FRAME listeners and the application's own events.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/display/MovieClip.h"
#include "runtime/display/Shape.h"
#include "runtime/display/Stage.h"
#include "runtime/input/Application.h"

using namespace runtime;

namespace {

// The rectangle starts at the node's own origin and the position goes on the node, so the node
// covers x to x + w and y to y + h in its parent. A press at stage (130, 50) on a button at (100,
// 40) is local (30, 10).
std::shared_ptr<Sprite> button(const std::string& name, double x, double y, double w, double h) {
  auto s = std::make_shared<Sprite>();
  s->setName(name);
  s->setX(x);
  s->setY(y);
  s->graphics().beginFill(0x336699);
  s->graphics().drawRect(0, 0, w, h);
  return s;
}

struct Input : ::testing::Test {
  std::shared_ptr<Stage> stage = std::make_shared<Stage>();
  std::vector<std::string> log;

  // Application is a single shared instance, so it is reset before and after each test. Tests that
  // switch the touch mode do not switch it back themselves.
  void SetUp() override { Application::instance().resetForTest(); }
  void TearDown() override { Application::instance().resetForTest(); }

  // Logs each listed event type under the node's name. The name is read when the event arrives,
  // and the raw pointer keeps the listener from owning its own node.
  void record(const NodePtr& n, std::initializer_list<const char*> types) {
    for (const char* t : types) {
      std::string type = t;
      DisplayObject* raw = n.get();
      runtime::lifelong(n->addEventListener(type, Listener([this, raw, type](Event& e) {
                                              // Only events aimed at this very node are logged.
                                              // Those bubbling up from a child are skipped, so one
                                              // event gives one entry even when parent and child
                                              // are both recorded.
                                              if (e.target() == raw) log.push_back(type + ":" + raw->name());
                                            })));
    }
  }
};

TEST_F(Input, ClickOnTheSameNodeReleaseOutsideOffIt) {
  auto a = button("a", 0, 0, 100, 100), b = button("b", 200, 0, 100, 100);
  stage->addChild(a);
  stage->addChild(b);
  record(a, {MouseEvent::MOUSE_DOWN, MouseEvent::MOUSE_UP, MouseEvent::CLICK, MouseEvent::RELEASE_OUTSIDE});
  record(b, {MouseEvent::MOUSE_UP, MouseEvent::CLICK});
  int stageUps = 0;
  runtime::lifelong(stage->addEventListener(MouseEvent::MOUSE_UP, Listener([&](Event&) { ++stageUps; })));
  // Pressing and releasing at different spots of the same node still counts as a click; what
  // matters is the node, not the exact point.
  stage->pointerDown(0, {50, 50});
  stage->pointerUp(0, {60, 60});
  EXPECT_EQ(log, (std::vector<std::string>{"mouseDown:a", "mouseUp:a", "click:a"}));
  log.clear();
  stage->pointerDown(0, {50, 50});
  stage->pointerMove(0, {250, 50});
  stage->pointerUp(0, {250, 50});
  // b gets the release but no click, because the press began on a. The pressed node a is told
  // through releaseOutside instead of mouseUp.
  EXPECT_EQ(log, (std::vector<std::string>{"mouseDown:a", "mouseUp:b", "releaseOutside:a"}));
  EXPECT_EQ(stageUps, 2);           // the release bubbles to the stage
  stage->pointerUp(0, {500, 500});  // on the stage itself, nothing pressed
  // A release with nothing pressed and no node below is still delivered, with the stage as its
  // target.
  EXPECT_EQ(stageUps, 3);
}

// inner covers 10 to 60 both ways, so (20, 20) is on it and (5, 5) is not. With mouse children
// off, holder takes the hits on inner's picture in its own name, but its area does not grow beyond
// that picture.
TEST_F(Input, ContainerWithoutMouseChildrenIsTheTarget) {
  auto holder = std::make_shared<Sprite>();
  holder->setName("holder");
  auto inner = button("inner", 10, 10, 50, 50);
  holder->addChild(inner);
  stage->addChild(holder);
  EXPECT_EQ(stage->hitTarget({20, 20}), inner);
  holder->setMouseChildren(false);
  EXPECT_EQ(stage->hitTarget({20, 20}), holder);
  EXPECT_EQ(stage->hitTarget({5, 5}), stage);  // holder draws nothing of its own there
  holder->setMouseEnabled(false);              // the pointer now passes through it
  EXPECT_EQ(stage->hitTarget({20, 20}), stage);
}

// The two buttons cover the same square, so each step changes one property of front and sees
// whether the hit falls through to back. Every change is undone before the next, apart from the
// alpha, which does not affect the hit.
TEST_F(Input, HitTargetHonoursVisibilityMouseEnabledMasksAndOrder) {
  auto back = button("back", 0, 0, 100, 100), front = button("front", 0, 0, 100, 100);
  stage->addChild(back);
  stage->addChild(front);
  EXPECT_EQ(stage->hitTarget({50, 50}), front);
  front->setMouseEnabled(false);
  EXPECT_EQ(stage->hitTarget({50, 50}), back);
  front->setMouseEnabled(true);
  front->setVisible(false);
  EXPECT_EQ(stage->hitTarget({50, 50}), back);
  front->setVisible(true);
  front->setAlpha(0);  // a see-through cover still takes the pointer
  EXPECT_EQ(stage->hitTarget({50, 50}), front);
  // The mask covers x from 0 to 40. It is also the topmost child of the stage and lies over (20,
  // 50), yet the hit goes to front and not to the mask.
  auto m = std::make_shared<Shape>();
  m->graphics().beginFill(0);
  m->graphics().drawRect(0, 0, 40, 100);
  stage->addChild(m);
  front->setMask(m);
  EXPECT_EQ(stage->hitTarget({20, 50}), front);
  EXPECT_EQ(stage->hitTarget({70, 50}), back);  // outside the mask
}

TEST_F(Input, RollEventsRespectChildren) {
  auto panel = button("panel", 0, 0, 200, 200);
  auto knob = button("knob", 50, 50, 20, 20);
  panel->addChild(knob);
  auto other = button("other", 300, 0, 50, 50);
  stage->addChild(panel);
  stage->addChild(other);
  // The vector type is spelled out because sprites and the stage have different shared_ptr types,
  // from which a plain braced list could not deduce one element type.
  for (auto& n : std::vector<NodePtr>{panel, knob, other, stage})
    record(n, {MouseEvent::ROLL_OVER, MouseEvent::ROLL_OUT, MouseEvent::MOUSE_OVER, MouseEvent::MOUSE_OUT});
  stage->pointerMove(0, {10, 10});
  EXPECT_EQ(log, (std::vector<std::string>{"mouseOver:panel", "rollOver:panel"}));
  log.clear();
  stage->pointerMove(0, {55, 55});  // onto the child: the panel is not rolled out
  // The over and out pair follows the exact node under the pointer, so panel gets mouseOut. The
  // roll events follow whole subtrees, and knob is inside panel, so panel gets no rollOut.
  EXPECT_EQ(log, (std::vector<std::string>{"mouseOut:panel", "mouseOver:knob", "rollOver:knob"}));
  log.clear();
  stage->pointerMove(0, {310, 10});  // straight to another node: both roll out, child first
  // Outs come before overs. Leaving the subtree rolls out knob and then panel, although the
  // pointer was last directly on knob alone.
  EXPECT_EQ(log, (std::vector<std::string>{"mouseOut:knob", "rollOut:knob", "rollOut:panel", "mouseOver:other",
                                           "rollOver:other"}));
  log.clear();
  stage->pointerMove(0, {600, 600});  // off everything: the stage itself hears nothing
  // The stage is recorded as well, so an event aimed at it would add an entry and fail the
  // comparison.
  EXPECT_EQ(log, (std::vector<std::string>{"mouseOut:other", "rollOut:other"}));
}

TEST_F(Input, OverAndOutBubbleRollsDoNot) {
  auto panel = button("panel", 0, 0, 200, 200);
  auto knob = button("knob", 50, 50, 20, 20);
  panel->addChild(knob);
  stage->addChild(panel);
  // Both counters sit on panel, one for the bubbling event and one for the roll, so the same moves
  // show the difference.
  int panelOver = 0, panelRoll = 0;
  runtime::lifelong(panel->addEventListener(MouseEvent::MOUSE_OVER, Listener([&](Event&) { ++panelOver; })));
  runtime::lifelong(panel->addEventListener(MouseEvent::ROLL_OVER, Listener([&](Event&) { ++panelRoll; })));
  stage->pointerMove(0, {55, 55});
  EXPECT_EQ(panelOver, 1);  // the knob's over, bubbling
  EXPECT_EQ(panelRoll, 1);  // its own roll over, once
  stage->pointerMove(0, {10, 10});
  // Going from knob back to bare panel is a new over for panel itself. It never left its own
  // subtree, so the roll count stays at 1.
  EXPECT_EQ(panelOver, 2);
  EXPECT_EQ(panelRoll, 1);
}

// Point 0 is primary and also produces mouse events, whereas point 1 produces touch events only.
// That is why "up" has mouseDown and mouseUp in the log and "down" has neither, though both were
// listened for.
TEST_F(Input, RawTouchGivesEachControlItsOwnBeginAndEnd) {
  Multitouch::setInputMode(Multitouch::InputMode::TouchPoint);
  auto up = button("up", 0, 0, 100, 100), down = button("down", 0, 200, 100, 100);
  stage->addChild(up);
  stage->addChild(down);
  record(up, {TouchEvent::TOUCH_BEGIN, TouchEvent::TOUCH_END, TouchEvent::TOUCH_TAP, MouseEvent::MOUSE_DOWN,
              MouseEvent::MOUSE_UP});
  record(down, {TouchEvent::TOUCH_BEGIN, TouchEvent::TOUCH_END, TouchEvent::TOUCH_TAP, MouseEvent::MOUSE_DOWN,
                MouseEvent::MOUSE_UP});
  std::vector<int> ids;
  runtime::lifelong(down->addEventListener(TouchEvent::TOUCH_BEGIN, Listener([&](Event& e) {
                                             ids.push_back(e.as<TouchEvent>()->touchPointID());
                                             // This check sits inside a listener and would pass
                                             // silently if the listener never ran. The final
                                             // comparison of ids with {1} proves that it ran once.
                                             EXPECT_FALSE(e.as<TouchEvent>()->isPrimaryTouchPoint());
                                           })));
  stage->pointerDown(0, {50, 50});
  stage->pointerDown(1, {50, 250});
  stage->pointerUp(0, {50, 50});
  stage->pointerUp(1, {50, 250});
  // Each point keeps its own start node, so lifting point 0 ends only the touch on "up" while
  // point 1 is still down. For the primary point the touch event comes before the matching mouse
  // event.
  EXPECT_EQ(log, (std::vector<std::string>{"touchBegin:up", "mouseDown:up", "touchBegin:down", "touchEnd:up",
                                           "touchTap:up", "mouseUp:up", "touchEnd:down", "touchTap:down"}));
  EXPECT_EQ(ids, std::vector<int>{1});
}

// A finger that slides off the control it pressed and lifts elsewhere: the control (and
// every ancestor the end does not reach) hears TOUCH_RELEASE_OUTSIDE once; the nodes over
// which it lifts, and the stage, hear TOUCH_END once.
TEST_F(Input, TouchLiftedOffItsNodeEndsThereAndReleasesOutsideAtTheStart) {
  Multitouch::setInputMode(Multitouch::InputMode::TouchPoint);
  auto panel = std::make_shared<Sprite>();
  panel->setName("panel");
  auto control = std::make_shared<Sprite>();
  control->setName("control");
  auto face = button("face", 0, 0, 100, 100);
  // The tree is panel over control over face, with other as a second child of panel. Panel is thus
  // the common ancestor of the place where the finger goes down and the place where it lifts.
  control->addChild(face);
  panel->addChild(control);
  auto other = button("other", 300, 0, 100, 100);
  panel->addChild(other);
  stage->addChild(panel);
  std::vector<std::string> heard;
  for (const NodePtr& n : std::vector<NodePtr>{face, control, panel, other, stage})
    for (const char* type : {TouchEvent::TOUCH_END, TouchEvent::TOUCH_RELEASE_OUTSIDE, TouchEvent::TOUCH_CANCEL}) {
      DisplayObject* raw = n.get();
      std::string t = type;
      // Unlike record, this listener does not compare the target, so the log shows every node that
      // the event passes on its way up.
      runtime::lifelong(n->addEventListener(type, Listener([&heard, raw, t](Event& e) {
                                              heard.push_back(t + ":" + raw->name() + ":" +
                                                              std::to_string(e.as<TouchEvent>()->touchPointID()));
                                            })));
    }
  // Listeners look the name up when they fire, so naming the stage after they were attached still
  // works.
  stage->setName("stage");
  stage->pointerDown(2, {50, 50});
  stage->pointerMove(2, {350, 50});
  stage->pointerUp(2, {350, 50});
  // The end goes to other and bubbles through panel to the stage. Of the nodes above the start, it
  // misses only face and control, so just those two hear the release outside, innermost first.
  // Panel hears the end and therefore no release.
  EXPECT_EQ(heard, (std::vector<std::string>{"touchEnd:other:2", "touchEnd:panel:2", "touchEnd:stage:2",
                                             "touchReleaseOutside:face:2", "touchReleaseOutside:control:2"}));
  heard.clear();
  stage->pointerDown(2, {50, 50});  // lifted on its own control: no release outside
  stage->pointerUp(2, {60, 60});
  EXPECT_EQ(heard, (std::vector<std::string>{"touchEnd:face:2", "touchEnd:control:2", "touchEnd:panel:2",
                                             "touchEnd:stage:2"}));
}

// The system takes the touches (focus lost): every touch in progress is cancelled at the
// node it began on, the primary press ends without a click, and a later lift of a
// cancelled point ends nothing.
TEST_F(Input, CancelledTouchesTellTheirNodesAndEndThePress) {
  Multitouch::setInputMode(Multitouch::InputMode::TouchPoint);
  auto up = button("up", 0, 0, 100, 100), down = button("down", 0, 200, 100, 100);
  stage->addChild(up);
  stage->addChild(down);
  // "up" is pressed by the primary point and so also listens for the mouse events; "down" is
  // touched by point 3 and can only get touch events.
  record(up, {TouchEvent::TOUCH_CANCEL, TouchEvent::TOUCH_END, MouseEvent::MOUSE_UP, MouseEvent::CLICK,
              MouseEvent::RELEASE_OUTSIDE});
  record(down, {TouchEvent::TOUCH_CANCEL, TouchEvent::TOUCH_END});
  std::vector<int> atStage;
  runtime::lifelong(stage->addEventListener(
      TouchEvent::TOUCH_CANCEL, Listener([&](Event& e) { atStage.push_back(e.as<TouchEvent>()->touchPointID()); })));
  int stageUps = 0;
  runtime::lifelong(stage->addEventListener(MouseEvent::MOUSE_UP, Listener([&](Event&) { ++stageUps; })));
  stage->pointerDown(0, {50, 50});
  stage->pointerDown(3, {50, 250});
  stage->pointerMove(3, {60, 260});
  EXPECT_EQ(stage->touchesDown(), (std::vector<int>{0, 3}));
  // touchAt gives the latest position of the point, here after the move, not where the touch
  // began.
  EXPECT_EQ(stage->touchAt(3), (Point{60, 260}));
  stage->cancelTouches();
  EXPECT_FALSE(stage->touchAt(3));
  // The cancel reaches point 3 before point 0, the reverse of the order in which they went down.
  // The primary press then ends as a release outside, with no mouseUp on "up" and no click.
  EXPECT_EQ(log, (std::vector<std::string>{"touchCancel:down", "touchCancel:up", "releaseOutside:up"}));
  EXPECT_EQ(atStage, (std::vector<int>{3, 0}));
  EXPECT_EQ(stageUps, 1) << "the press ends at the stage";
  // Without arguments pointerDown is a question, whether the primary pointer is pressed, and not
  // the input call used above.
  EXPECT_FALSE(stage->pointerDown());
  EXPECT_TRUE(stage->touchesDown().empty());
  log.clear();
  // A late lift or a second cancel of a point that is no longer down must do nothing, since the
  // system may still report the finger after the touches were taken.
  stage->pointerUp(3, {50, 250});
  stage->cancelTouch(3);
  EXPECT_TRUE(log.empty());
  stage->pointerDown(3, {50, 250});  // a new touch begins afresh
  stage->pointerUp(3, {50, 250});
  // The same id works again after a cancel: the new press registers the point afresh, so its lift
  // gives a normal end.
  EXPECT_EQ(log, (std::vector<std::string>{"touchEnd:down"}));
}

// Touch mode is not switched on here, so point 1 is ignored altogether, and point 0 gives the
// mouse event without a touchBegin.
TEST_F(Input, WithoutTouchModeOnlyThePrimaryPointCounts) {
  auto a = button("a", 0, 0, 100, 100);
  stage->addChild(a);
  record(a, {TouchEvent::TOUCH_BEGIN, MouseEvent::MOUSE_DOWN});
  stage->pointerDown(1, {50, 50});
  stage->pointerDown(0, {50, 50});
  EXPECT_EQ(log, (std::vector<std::string>{"mouseDown:a"}));
}

// One event travels from a to the stage, and its local position is worked out anew for each node
// that listens. At a it is (130 - 100, 50 - 40) = (30, 10), at the stage x is 130.
TEST_F(Input, LocalCoordinatesAreRelativeToTheCurrentTarget) {
  auto a = button("a", 100, 40, 100, 100);
  stage->addChild(a);
  double lx = 0, ly = 0, stageLx = 0;
  runtime::lifelong(a->addEventListener(MouseEvent::MOUSE_DOWN, Listener([&](Event& e) {
                                          lx = e.as<MouseEvent>()->localX();
                                          ly = e.as<MouseEvent>()->localY();
                                        })));
  runtime::lifelong(stage->addEventListener(MouseEvent::MOUSE_DOWN,
                                            Listener([&](Event& e) { stageLx = e.as<MouseEvent>()->localX(); })));
  stage->pointerDown(0, {130, 50});
  EXPECT_DOUBLE_EQ(lx, 30);
  EXPECT_DOUBLE_EQ(ly, 10);
  EXPECT_DOUBLE_EQ(stageLx, 130);
}

TEST_F(Input, AttachedNodesAndDragsFollowThePointer) {
  auto holder = std::make_shared<Sprite>();
  holder->setX(100);
  stage->addChild(holder);
  auto sponge = button("sponge", 0, 0, 10, 10);
  holder->addChild(sponge);
  // The attached node is placed when the frame advances. The pointer's stage position is converted
  // into the parent's space: holder stands at x 100, so pointer x 150 becomes 50.
  stage->attachToPointer(sponge);
  stage->pointerMove(0, {150, 60});
  stage->advanceFrame();
  EXPECT_DOUBLE_EQ(sponge->x(), 50);  // in its parent's space
  EXPECT_DOUBLE_EQ(sponge->y(), 60);
  // After the detach, further pointer moves and frames must leave the node where it was.
  stage->detachFromPointer(sponge.get());
  stage->pointerMove(0, {300, 300});
  stage->advanceFrame();
  EXPECT_DOUBLE_EQ(sponge->x(), 50);

  auto item = button("item", 20, 20, 10, 10);
  stage->addChild(item);
  // The pointer has to be on the item before startDrag, because the grab offset comes from its
  // last position: 25 - 20 = 5 on both axes. Moving to (35, 45) then puts the item at (30, 40).
  stage->pointerMove(0, {25, 25});
  Rect limits{0, 0, 100, 100};
  item->startDrag(false, &limits);
  EXPECT_EQ(stage->dragged(), item);
  stage->pointerMove(0, {35, 45});
  stage->advanceFrame();
  EXPECT_DOUBLE_EQ(item->x(), 30);  // the grab offset is kept
  EXPECT_DOUBLE_EQ(item->y(), 40);
  stage->pointerMove(0, {900, 45});
  // The offset gives 900 - 5 = 895, which is cut to 100. The limit applies to the item's position,
  // so a 10 wide item may still stick out past it. No frame is needed here: the move itself places
  // a dragged item.
  EXPECT_DOUBLE_EQ(item->x(), 100);  // held inside the bounds
  item->stopDrag();
  // The drag is over, so this move must not change the item, and the stage no longer holds a
  // dragged node.
  stage->pointerMove(0, {10, 10});
  EXPECT_DOUBLE_EQ(item->x(), 100);
  EXPECT_EQ(stage->dragged(), nullptr);
}

// The pointer rests on face while the settings of its parent b change. The answer must follow at
// once, without a further pointer move.
TEST_F(Input, HandCursorOverButtonModeSprites) {
  auto b = button("b", 0, 0, 100, 100);
  auto face = button("face", 10, 10, 20, 20);
  b->addChild(face);
  stage->addChild(b);
  stage->pointerMove(0, {15, 15});
  EXPECT_FALSE(stage->wantsHandCursor());
  b->setButtonMode(true);
  EXPECT_TRUE(stage->wantsHandCursor());  // over its child, too
  b->setUseHandCursor(false);
  EXPECT_FALSE(stage->wantsHandCursor());
}

// The node off every stage hears this stage's frame, but the one on another stage does not, as it
// belongs to that stage's ticks.
TEST_F(Input, EnterFrameReachesListenersOnAndOffTheStage) {
  auto on = button("on", 0, 0, 1, 1);
  stage->addChild(on);
  auto off = std::make_shared<Sprite>();
  auto otherStage = std::make_shared<Stage>();
  auto elsewhere = std::make_shared<Sprite>();
  otherStage->addChild(elsewhere);
  int onCount = 0, offCount = 0, elsewhereCount = 0;
  runtime::lifelong(on->addEventListener(Event::ENTER_FRAME, Listener([&](Event&) { ++onCount; })));
  runtime::lifelong(off->addEventListener(Event::ENTER_FRAME, Listener([&](Event&) { ++offCount; })));
  runtime::lifelong(elsewhere->addEventListener(Event::ENTER_FRAME, Listener([&](Event&) { ++elsewhereCount; })));
  stage->advanceFrame();
  EXPECT_EQ(onCount, 1);
  EXPECT_EQ(offCount, 1);
  EXPECT_EQ(elsewhereCount, 0);
  // The stage must not keep a listening node alive or call one that is gone: the next tick has to
  // pass over it without touching freed memory.
  off.reset();  // a dead node is simply gone
  stage->advanceFrame();
  EXPECT_EQ(onCount, 2);
}

// Listens from its constructor, before any shared_ptr owns it.
class SelfTicking : public Sprite {
 public:
  int ticks = 0;
  SelfTicking() {
    // Inside the constructor no shared_ptr owns the object yet, so the listener is built from the
    // plain this pointer.
    runtime::lifelong(addEventListener(Event::ENTER_FRAME, Listener::rawMethod(this, &SelfTicking::tick)));
  }
  void tick(Event&) { ++ticks; }
};

TEST_F(Input, ListenerAddedInAConstructorHearsEnterFrame) {
  auto node = std::make_shared<SelfTicking>();
  stage->advanceFrame();
  EXPECT_EQ(node->ticks, 1);
  // The listener given here is a new object, made by method and not by rawMethod. Removal works
  // because listeners match by object and member function, not by identity or by the way they were
  // made.
  node->removeEventListener(Event::ENTER_FRAME, Listener::method(node.get(), &SelfTicking::tick));
  stage->advanceFrame();
  EXPECT_EQ(node->ticks, 1);
}

TEST_F(Input, ListenerRemovingAnotherNodesEnterFrameStopsIt) {
  auto a = std::make_shared<Sprite>(), b = std::make_shared<Sprite>();
  int bRuns = 0;
  // The listener is kept in a variable because removal has to name the same one that was added; a
  // second lambda with the same body would be a different listener.
  Listener bl([&](Event&) { ++bRuns; });
  runtime::lifelong(a->addEventListener(Event::ENTER_FRAME,
                                        Listener([&](Event&) { b->removeEventListener(Event::ENTER_FRAME, bl); })));
  runtime::lifelong(b->addEventListener(Event::ENTER_FRAME, bl));
  // a registered first and so runs first in this tick. Its handler takes away b's listener while
  // the round is under way, and b must be skipped in that same round, not just from the next one
  // on.
  stage->advanceFrame();
  EXPECT_EQ(bRuns, 0);
}

// Uses no fixture, so it resets the shared application itself, both at the start and at the end.
TEST(Application, KeysLifecycleAndExitOnce) {
  auto& app = Application::instance();
  app.resetForTest();
  std::vector<std::string> log;
  runtime::lifelong(app.addEventListener(KeyboardEvent::KEY_DOWN, Listener([&](Event& e) {
                                           log.push_back("down" + std::to_string(e.as<KeyboardEvent>()->keyCode()));
                                         })));
  runtime::lifelong(app.addEventListener(Event::DEACTIVATE, Listener([&](Event&) { log.push_back("deactivate"); })));
  runtime::lifelong(app.addEventListener(Event::EXITING, Listener([&](Event&) { log.push_back("exiting"); })));
  app.keyDown(Keyboard::BACK);
  app.deactivate();
  EXPECT_FALSE(app.active());
  app.exit();
  // The second exit is deliberate: EXITING must be sent once only, and the log below holds a
  // single entry for it.
  app.exit();
  EXPECT_TRUE(app.exitRequested());
  EXPECT_EQ(log, (std::vector<std::string>{"down16777238", "deactivate", "exiting"}));
  Mouse::hide();
  EXPECT_FALSE(Mouse::visible());
  // The reset shows the hidden cursor again and drops the listeners. The second matters beyond
  // this test: the lambdas refer to the local log, which is gone once the test returns, while the
  // application object lives on.
  app.resetForTest();
  EXPECT_TRUE(Mouse::visible());
  EXPECT_FALSE(app.hasEventListener(Event::EXITING));
}

}  // namespace
