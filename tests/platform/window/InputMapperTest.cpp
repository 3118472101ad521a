/*
 * Feeds hand-built SDL events into an InputMapper and checks what reaches the stage and the
 * Application singleton. The fixture's listeners append a line to one shared log for each event
 * they hear, so a test can compare both content and order across touch, mouse and lifecycle
 * events. The Application and the multitouch mode are global, so they are set before each test and
 * put back after it. The last test needs no stage and checks the key code table alone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/window/impl/InputMapper.h"
#include "runtime/display/Graphics.h"
#include "runtime/events/Event.h"
#include "runtime/input/Application.h"

namespace {

using platform::InputMapper;
using runtime::Application;
using runtime::Event;
using runtime::MouseEvent;
using runtime::TouchEvent;

// A left-button event in window pixels. The default `which` of 0 stands for a real mouse; passing
// SDL_TOUCH_MOUSEID makes it one that SDL synthesised from a touch.
SDL_Event mouseButton(Uint32 type, int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  e.button.which = which;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = x;
  e.button.y = y;
  return e;
}

// SDL gives finger positions as fractions of the window, 0 to 1, not pixels, so 0.5 is the middle
// whatever the window size.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

SDL_Event windowEvent(Uint8 what) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  return e;
}

// A stage covered by one pad that records the pointer events it gets.
class InputMapperTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Application::instance().resetForTest();
    runtime::Multitouch::setInputMode(runtime::Multitouch::InputMode::TouchPoint);
    stage = std::make_shared<runtime::Stage>(1024, 680);
    pad = std::make_shared<runtime::Sprite>();
    // The filled rectangle has the stage's full size, so a press at any stage position the tests
    // use lands on the pad.
    pad->graphics().beginFill(0xFF0000);
    pad->graphics().drawRect(0, 0, 1024, 680);
    pad->graphics().endFill();
    stage->addChild(pad);
    for (const char* type : {MouseEvent::MOUSE_DOWN, MouseEvent::MOUSE_UP}) {
      runtime::lifelong(pad->on(type, [this](Event& e) {
        auto* m = e.as<MouseEvent>();
        // The cast drops any fraction, so the log holds whole stage coordinates.
        log.push_back(e.type() + " " + std::to_string(static_cast<int>(m->stageX())) + "," +
                      std::to_string(static_cast<int>(m->stageY())));
      }));
    }
    for (const char* type : {TouchEvent::TOUCH_BEGIN, TouchEvent::TOUCH_END, TouchEvent::TOUCH_CANCEL}) {
      runtime::lifelong(pad->on(type, [this](Event& e) {
        log.push_back(e.type() + " #" + std::to_string(e.as<TouchEvent>()->touchPointID()));
      }));
    }
    // Lifecycle events come from the Application, not the pad, but go to the same log so that
    // their order against the touches can be checked.
    for (const char* type : {Event::ACTIVATE, Event::DEACTIVATE, Event::EXITING}) {
      runtime::lifelong(Application::instance().on(type, [this](Event& e) { log.push_back(e.type()); }));
    }
  }
  void TearDown() override {
    // These listeners capture this fixture while the Application outlives it; left in place, they
    // would write to a destroyed log in a later test.
    Application::instance().removeAllEventListeners();
    Application::instance().resetForTest();
    runtime::Multitouch::setInputMode(runtime::Multitouch::InputMode::None);
  }

  runtime::StagePtr stage;
  runtime::SpritePtr pad;
  std::vector<std::string> log;
};

TEST_F(InputMapperTest, MouseIsStretchedToTheStageOnEachAxis) {
  InputMapper input(*stage);
  // Against the 1024x680 stage, x is halved and y doubled: 1024,170 becomes 512,340 and 1536,0
  // becomes 768,0.
  input.setWindowSize(2048, 340);
  input.handle(mouseButton(SDL_MOUSEBUTTONDOWN, 1024, 170));
  input.handle(mouseButton(SDL_MOUSEBUTTONUP, 1536, 0));
  std::vector<std::string> mouse;
  for (const auto& l : log) {
    // A mouse press also produces touch lines, which this test leaves out.
    if (l.rfind("mouse", 0) == 0) mouse.push_back(l);
  }
  EXPECT_EQ(mouse, (std::vector<std::string>{"mouseDown 512,340", "mouseUp 768,0"}));
}

TEST_F(InputMapperTest, MouseMadeUpFromTouchIsIgnored) {
  InputMapper input(*stage);
  input.setWindowSize(1024, 680);
  input.handle(finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f));
  // The finger already gives the pad its mouse events, so these two would double the click. Only
  // the finger's positions show up: 0.5 of 1024x680 is 512,340, and the lift at 0.25 gives x 256.
  input.handle(mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_TOUCH_MOUSEID));
  input.handle(mouseButton(SDL_MOUSEBUTTONUP, 10, 10, SDL_TOUCH_MOUSEID));
  input.handle(finger(SDL_FINGERUP, 7, 0.25f, 0.5f));
  EXPECT_EQ(log, (std::vector<std::string>{"touchBegin #0", "mouseDown 512,340", "touchEnd #0", "mouseUp 256,340"}));
}

TEST_F(InputMapperTest, FingersTakeTheLowestFreeTouchId) {
  // No window size is set here, since only the touch ids are compared.
  InputMapper input(*stage);
  input.handle(finger(SDL_FINGERDOWN, 100, 0.1f, 0.1f));  // #0
  input.handle(finger(SDL_FINGERDOWN, 200, 0.2f, 0.2f));  // #1
  input.handle(finger(SDL_FINGERUP, 100, 0.1f, 0.1f));
  input.handle(finger(SDL_FINGERDOWN, 300, 0.3f, 0.3f));  // #0 again: free
  input.handle(finger(SDL_FINGERUP, 999, 0.3f, 0.3f));    // never seen: ignored
  std::vector<std::string> touches;
  for (const auto& l : log) {
    if (l.rfind("touch", 0) == 0) touches.push_back(l);
  }
  EXPECT_EQ(touches, (std::vector<std::string>{"touchBegin #0", "touchBegin #1", "touchEnd #0", "touchBegin #0"}));
}

TEST_F(InputMapperTest, LifecycleIsSentOncePerChange) {
  InputMapper input(*stage);
  EXPECT_TRUE(input.handle(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST)));
  // Losing the focus and being minimized count as one change and give a single deactivate; the
  // restore and focus pair below likewise gives one activate.
  EXPECT_TRUE(input.handle(windowEvent(SDL_WINDOWEVENT_MINIMIZED)));
  EXPECT_TRUE(input.handle(windowEvent(SDL_WINDOWEVENT_RESTORED)));
  EXPECT_TRUE(input.handle(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)));
  // False is the result for a close or a quit. Both arrive here, yet exiting is logged once.
  EXPECT_FALSE(input.handle(windowEvent(SDL_WINDOWEVENT_CLOSE)));
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  EXPECT_FALSE(input.handle(quit));
  EXPECT_EQ(log, (std::vector<std::string>{"deactivate", "activate", "exiting"}));
}

// Fingers and the mouse button held when the window loses the focus end there: their
// touches are cancelled before the game hears of the deactivation, and the lifts SDL may
// still send later change nothing.
TEST_F(InputMapperTest, LosingTheFocusCancelsWhatIsHeld) {
  InputMapper input(*stage);
  input.setWindowSize(1024, 680);
  input.handle(finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f));
  input.handle(finger(SDL_FINGERDOWN, 8, 0.25f, 0.5f));
  input.handle(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
  input.handle(finger(SDL_FINGERUP, 8, 0.25f, 0.5f));
  input.handle(finger(SDL_FINGERUP, 7, 0.5f, 0.5f));
  // Only the first finger presses the mouse, so #1 has no mouseDown. The cancels run from the
  // newest touch to the oldest, and neither they nor the late lifts add a mouseUp or touchEnd.
  EXPECT_EQ(log, (std::vector<std::string>{"touchBegin #0", "mouseDown 512,340", "touchBegin #1", "touchCancel #1",
                                           "touchCancel #0", "deactivate"}));
  log.clear();
  input.handle(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
  // The cancelled ids are free again, so this press starts as #0.
  input.handle(mouseButton(SDL_MOUSEBUTTONDOWN, 100, 100));
  input.handle(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
  input.handle(mouseButton(SDL_MOUSEBUTTONUP, 100, 100));
  EXPECT_EQ(log, (std::vector<std::string>{"activate", "touchBegin #0", "mouseDown 100,100", "touchCancel #0",
                                           "deactivate"}));
}

TEST(GameKeyCode, DeviceKeysAndNamedKeys) {
  // Letters map to their upper-case codes (SDLK_a is 97, expected 65), while digits keep theirs.
  // F1 doubles as the menu key, unlike F2, which gets a plain function key code. Page up shows a
  // key whose SDL value passes through unchanged.
  const std::pair<SDL_Keycode, unsigned> cases[] = {
      {SDLK_ESCAPE, runtime::Keyboard::BACK},
      {SDLK_AC_BACK, runtime::Keyboard::BACK},
      {SDLK_MENU, runtime::Keyboard::MENU},
      {SDLK_F1, runtime::Keyboard::MENU},
      {SDLK_AC_SEARCH, runtime::Keyboard::SEARCH},
      {SDLK_UP, runtime::Keyboard::UP},
      {SDLK_LEFT, runtime::Keyboard::LEFT},
      {SDLK_RETURN, runtime::Keyboard::ENTER},
      {SDLK_SPACE, runtime::Keyboard::SPACE},
      {SDLK_a, 65u},
      {SDLK_z, 90u},
      {SDLK_7, 55u},
      {SDLK_F2, 113u},
      {SDLK_PAGEUP, static_cast<unsigned>(SDLK_PAGEUP)},
  };
  for (const auto& [key, code] : cases) EXPECT_EQ(platform::gameKeyCode(key), code) << SDL_GetKeyName(key);
}

}  // namespace
