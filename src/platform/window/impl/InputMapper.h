#pragma once
#include <SDL.h>

#include <cstdint>
#include <map>

#include "runtime/display/Stage.h"

namespace platform {

// The key code the game sees for an SDL key: Escape and the Android back key are
// Keyboard::BACK, the menu key and F1 are MENU, the search key is SEARCH; letters, digits,
// arrows and the common editing keys get the codes the game names; any other key keeps
// its SDL code.
unsigned gameKeyCode(SDL_Keycode key);

// Turns SDL input and window events into stage pointer input (in stage units) and
// application keys and lifecycle. The mouse is touch point 0; fingers take the lowest
// free id, so the first finger down is the primary point. Mouse events SDL makes up from
// touches are ignored, the fingers themselves having been seen.
class InputMapper {
 public:
  explicit InputMapper(runtime::Stage& stage) : m_stage(stage) {}

  // The window's size in window coordinates (what mouse events use).
  void setWindowSize(int width, int height);
  // Handles one event; false once the window is closing (EXITING has been sent).
  bool handle(const SDL_Event& event);

  runtime::Point fromWindow(double x, double y) const;
  runtime::Point fromNormalized(double x, double y) const;
  bool activeNow() const { return m_active; }

 private:
  void setActive(bool active);
  bool close();
  int touchIdFor(SDL_FingerID finger, bool allocate);

  runtime::Stage& m_stage;
  int m_width = 1, m_height = 1;
  bool m_active = true;
  bool m_closing = false;
  bool m_mouseDown = false;
  std::map<SDL_FingerID, int> m_fingers;
};

}  // namespace platform
