/*
 * Turns calls about keys, activation and exit into events on one shared dispatcher, and keeps the
 * touch mode and pointer visibility as process-wide values. These setters only record a value;
 * they send no event.
 */
#include "runtime/input/Application.h"

namespace runtime {

namespace {
Multitouch::InputMode g_inputMode = Multitouch::InputMode::None;
bool g_mouseVisible = true;
}  // namespace

Application& Application::instance() {
  static Application app;
  return app;
}

void Application::keyDown(unsigned keyCode) {
  KeyboardEvent e(KeyboardEvent::KEY_DOWN, keyCode);
  dispatchEvent(e);
}

void Application::keyUp(unsigned keyCode) {
  KeyboardEvent e(KeyboardEvent::KEY_UP, keyCode);
  dispatchEvent(e);
}

void Application::activate() {
  // Set before the event goes out, so a listener that asks active() gets the new state.
  m_active = true;
  Event e(Event::ACTIVATE);
  dispatchEvent(e);
}

void Application::deactivate() {
  m_active = false;
  Event e(Event::DEACTIVATE);
  dispatchEvent(e);
}

void Application::exiting() {
  Event e(Event::EXITING);
  dispatchEvent(e);
}

void Application::exit() {
  if (m_exitRequested) return;  // EXITING goes out once
  // Set before dispatching, so a listener that calls exit() again during EXITING returns at once
  // instead of recursing.
  m_exitRequested = true;
  exiting();
}

// The instance and the globals outlive a single test, so listeners and state are put back by hand,
// without sending events.
void Application::resetForTest() {
  removeAllEventListeners();
  m_exitRequested = false;
  m_active = true;
  g_inputMode = Multitouch::InputMode::None;
  g_mouseVisible = true;
}

Multitouch::InputMode Multitouch::inputMode() { return g_inputMode; }
void Multitouch::setInputMode(InputMode m) { g_inputMode = m; }

void Mouse::hide() { g_mouseVisible = false; }
void Mouse::show() { g_mouseVisible = true; }
bool Mouse::visible() { return g_mouseVisible; }

}  // namespace runtime
