/*
 * Translates SDL events into pointer calls on the stage and key and lifecycle calls on the
 * application. The event loop hands each event to handle(), whose result says whether to go on.
 * Mouse positions are scaled by the last window size given, finger positions by the stage size
 * alone, so setWindowSize() has to come before the first mouse event. The record of held fingers
 * and of the held button decides which finger moves and which lifts reach the stage, and going
 * inactive wipes that record.
 */
#include "platform/window/impl/InputMapper.h"

#include <algorithm>

#include "runtime/events/Event.h"
#include "runtime/input/Application.h"

namespace platform {

using runtime::Application;
using runtime::Keyboard::BACK;
using runtime::Keyboard::MENU;
using runtime::Keyboard::SEARCH;

unsigned gameKeyCode(SDL_Keycode key) {
  switch (key) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
      return BACK;
    case SDLK_MENU:
    case SDLK_F1:
      return MENU;
    case SDLK_AC_SEARCH:
      return SEARCH;
    case SDLK_LEFT:
      return runtime::Keyboard::LEFT;
    case SDLK_UP:
      return runtime::Keyboard::UP;
    case SDLK_RIGHT:
      return runtime::Keyboard::RIGHT;
    case SDLK_DOWN:
      return runtime::Keyboard::DOWN;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return runtime::Keyboard::ENTER;
    case SDLK_SPACE:
      return runtime::Keyboard::SPACE;
    case SDLK_BACKSPACE:
      return 8;
    case SDLK_TAB:
      return 9;
    // Delete needs a case of its own: SDL's code for it is 127, which the last return would pass
    // on unchanged.
    case SDLK_DELETE:
      return 46;
    default:
      break;
  }
  // SDL names a letter key by its lower-case character, the game by the upper-case one: SDLK_c
  // (99) gives 'A' + 2 = 67.
  if (key >= SDLK_a && key <= SDLK_z) return static_cast<unsigned>('A' + (key - SDLK_a));
  if (key >= SDLK_0 && key <= SDLK_9) return static_cast<unsigned>(key);
  // F1 has already returned as MENU, so the run starts at F2: F5 gives 113 + 3 = 116.
  if (key >= SDLK_F2 && key <= SDLK_F12) return static_cast<unsigned>(113 + (key - SDLK_F2));
  return static_cast<unsigned>(key);
}

// Sizes below 1 are raised to 1, because fromWindow() divides by them.
void InputMapper::setWindowSize(int width, int height) {
  m_width = std::max(width, 1);
  m_height = std::max(height, 1);
}

// On a stage 800 wide in a window 1600 wide, x = 400 becomes 400 * 800 / 1600 = 200.
runtime::Point InputMapper::fromWindow(double x, double y) const {
  // exactFit: each axis stretched on its own.
  return {x * m_stage.stageWidth() / m_width, y * m_stage.stageHeight() / m_height};
}

// SDL gives finger positions as fractions of the window, so its size plays no part: 0.5 on a stage
// 800 wide is 400.
runtime::Point InputMapper::fromNormalized(double x, double y) const {
  return {x * m_stage.stageWidth(), y * m_stage.stageHeight()};
}

void InputMapper::setActive(bool active) {
  // One change can arrive as several events, such as minimized and focus lost; only the first gets
  // past here, so the application is told once.
  if (active == m_active) return;
  m_active = active;
  if (active) {
    Application::instance().activate();
  } else {
    // The fingers and the button held now will not be seen to lift: their touches end
    // here, and their later ups (if SDL sends any) are ignored.
    m_stage.cancelTouches();
    m_fingers.clear();
    m_mouseDown = false;
    Application::instance().deactivate();
  }
}

bool InputMapper::close() {
  // Closing the window sends both a close and a quit event: EXITING goes out once.
  if (!m_closing) Application::instance().exiting();
  m_closing = true;
  // handle() passes this false on, which ends the event loop.
  return false;
}

// Gives the id the finger already holds. For an unknown finger it records a new one, or returns -1
// when allocate is false.
int InputMapper::touchIdFor(SDL_FingerID finger, bool allocate) {
  if (auto it = m_fingers.find(finger); it != m_fingers.end()) return it->second;
  if (!allocate) return -1;
  int id = 0;
  // The map is ordered by finger, not by id, so each clash raises id and starts the scan again.
  // With 0 and 2 in use, 0 clashes, then 1 passes and is given out.
  for (bool taken = true; taken;) {
    taken = false;
    for (const auto& [f, used] : m_fingers) {
      if (used == id) {
        taken = true;
        ++id;
        break;
      }
    }
  }
  m_fingers[finger] = id;
  return id;
}

bool InputMapper::handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
      return close();
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
          setWindowSize(e.window.data1, e.window.data2);
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
          setActive(false);
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
          setActive(true);
          break;
        case SDL_WINDOWEVENT_CLOSE:
          return close();
        default:
          break;
      }
      return true;
    case SDL_APP_WILLENTERBACKGROUND:
      setActive(false);
      return true;
    case SDL_APP_DIDENTERFOREGROUND:
      setActive(true);
      return true;
    case SDL_APP_TERMINATING:
      return close();
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return true;
      m_mouseDown = true;
      m_stage.pointerDown(0, fromWindow(e.button.x, e.button.y));
      return true;
    case SDL_MOUSEBUTTONUP:
      // Without a recorded press the lift is dropped: setActive(false) may already have ended this
      // touch on the stage.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !m_mouseDown) return true;
      m_mouseDown = false;
      m_stage.pointerUp(0, fromWindow(e.button.x, e.button.y));
      return true;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) return true;
      m_stage.pointerMove(0, fromWindow(e.motion.x, e.motion.y));
      return true;
    case SDL_FINGERDOWN:
      m_stage.pointerDown(touchIdFor(e.tfinger.fingerId, true), fromNormalized(e.tfinger.x, e.tfinger.y));
      return true;
    case SDL_FINGERMOTION: {
      // Moves never allocate: a finger forgotten by setActive(false) stays unknown until it goes
      // down again.
      int id = touchIdFor(e.tfinger.fingerId, false);
      if (id >= 0) m_stage.pointerMove(id, fromNormalized(e.tfinger.x, e.tfinger.y));
      return true;
    }
    case SDL_FINGERUP: {
      int id = touchIdFor(e.tfinger.fingerId, false);
      if (id < 0) return true;
      // From here the id is free for the next finger down; the local copy still names the touch
      // being ended.
      m_fingers.erase(e.tfinger.fingerId);
      m_stage.pointerUp(id, fromNormalized(e.tfinger.x, e.tfinger.y));
      return true;
    }
    case SDL_KEYDOWN:
      // Held keys repeat in SDL; the game wants one press per press.
      if (!e.key.repeat) Application::instance().keyDown(gameKeyCode(e.key.keysym.sym));
      return true;
    case SDL_KEYUP:
      Application::instance().keyUp(gameKeyCode(e.key.keysym.sym));
      return true;
    default:
      return true;
  }
}

}  // namespace platform
