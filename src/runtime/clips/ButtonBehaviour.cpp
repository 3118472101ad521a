#include <memory>

#include "runtime/clips/Leaves.h"
#include "runtime/events/Event.h"

namespace runtime::clips {
namespace {

struct ButtonState {
  bool over = false;
  bool pressed = false;
};

// Shows a look by its label; a missing "_over" or "_down" falls back to "_up", a missing
// "_up" to frame 1.
void showLook(MovieClip& clip, const char* label) {
  int frame = clip.frameOfLabel(label);
  if (frame == 0) frame = clip.frameOfLabel("_up");
  if (frame == 0) frame = 1;
  if (clip.currentFrame() != frame || clip.isPlaying()) clip.gotoAndStop(frame);
}

}  // namespace

void makeButton(MovieClip& clip) {
  clip.setButtonMode(true);
  clip.setUseHandCursor(true);
  // The button is one target, as a whole: its looks' parts never take the pointer.
  clip.setMouseChildren(false);
  showLook(clip, "_up");

  // The listeners live on the clip itself, so the plain pointer never outlives it.
  MovieClip* self = &clip;
  auto state = std::make_shared<ButtonState>();
  auto add = [&](const char* type, int tag, std::function<void(ButtonState&)> change) {
    lifelong(clip.addEventListener(
        type, Listener(
                  [self, state, change](Event&) {
                    change(*state);
                    showLook(*self, state->pressed && state->over ? "_down" : state->over ? "_over" : "_up");
                  },
                  self, tag)));
  };
  add(MouseEvent::ROLL_OVER, 1, [](ButtonState& s) { s.over = true; });
  add(MouseEvent::MOUSE_OVER, 2, [](ButtonState& s) { s.over = true; });
  add(MouseEvent::ROLL_OUT, 3, [](ButtonState& s) { s.over = false; });
  add(MouseEvent::MOUSE_OUT, 4, [](ButtonState& s) { s.over = false; });
  add(MouseEvent::MOUSE_DOWN, 5, [](ButtonState& s) { s.pressed = s.over = true; });
  add(MouseEvent::MOUSE_UP, 6, [](ButtonState& s) {
    s.pressed = false;
    s.over = true;
  });
  add(MouseEvent::RELEASE_OUTSIDE, 7, [](ButtonState& s) { s.pressed = s.over = false; });
}

}  // namespace runtime::clips
