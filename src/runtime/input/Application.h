#pragma once
#include "runtime/events/EventDispatcher.h"

namespace runtime {

// The application as a whole: application-wide key events (KeyboardEvent KEY_DOWN and
// KEY_UP, including the device keys Keyboard::BACK, MENU and SEARCH), lifecycle events
// (Event::ACTIVATE, DEACTIVATE, EXITING) and the exit call. The window or the headless
// driver feeds it; the game listens to it.
class Application : public EventDispatcher {
 public:
  static Application& instance();

  void keyDown(unsigned keyCode);
  void keyUp(unsigned keyCode);
  void activate();
  void deactivate();
  // Sends EXITING; the frame loop then ends.
  void exiting();
  // Asks the frame loop to end after this frame (sends EXITING first).
  void exit();
  bool exitRequested() const { return m_exitRequested; }
  bool active() const { return m_active; }
  void resetForTest();

 private:
  bool m_exitRequested = false;
  bool m_active = true;
};

// How raw touches are reported: None (mouse events only) or TouchPoint (TouchEvents too).
class Multitouch {
 public:
  enum class InputMode { None, TouchPoint };
  static InputMode inputMode();
  static void setInputMode(InputMode m);
};

// The system pointer's visibility.
class Mouse {
 public:
  static void hide();
  static void show();
  static bool visible();
};

}  // namespace runtime
