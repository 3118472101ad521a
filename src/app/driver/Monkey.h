#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "runtime/display/Stage.h"

namespace app::driver {

// Random input as a small child gives it: taps anywhere and on what is drawn, drags,
// presses held, two fingers at once, the back and menu keys, and trips to the background
// and back, from a seed of its own, so a run repeats exactly. Presses that would land on
// a node under one of `avoid` (paths, e.g. a button that ends the app) go elsewhere.
class Monkey {
 public:
  // Runs one frame; false once the application can no longer run frames.
  using FrameFn = std::function<bool()>;

  Monkey(runtime::Stage& stage, std::uint64_t seed, std::vector<std::string> avoid, FrameFn frame);

  // Sends `count` events; false when a frame could not run. Every event lifts its
  // fingers, and the app is in front again at the end.
  bool run(int count);
  // A child bashing the screen: `count` taps only, at a child's pace, half anywhere and
  // half on something drawn anywhere on the stage (what is laid over the game too).
  bool bash(int count);
  int framesRun() const { return m_frames; }

 private:
  bool frames(int n);
  int uniform(int lo, int hi);
  runtime::Point anywhere();
  // On a named node under the root clip, or anywhere on the stage with `wholeStage`.
  runtime::Point onSomething(bool wholeStage = false);
  runtime::Point pressable(runtime::Point p);
  bool avoided(runtime::Point p);
  bool tap();
  bool drag();
  bool hold();
  bool twoFingers();
  bool key();
  bool background();

  runtime::Stage& m_stage;
  std::uint64_t m_state;
  std::vector<std::string> m_avoid;
  FrameFn m_frame;
  int m_frames = 0;
};

}  // namespace app::driver
