#pragma once
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "runtime/display/MovieClip.h"
#include "runtime/display/Stage.h"
#include "runtime/text/TextField.h"

namespace bench {

// One heavy moment of the game, rebuilt from the bench's own art.
struct Scene {
  std::string name;
  std::shared_ptr<runtime::Stage> stage;
  // Changes made before each frame (not timed).
  std::function<void(int frame)> update;
  // Work timed with the frame: hit tests or text fitting. Null: the frame alone.
  std::function<void(int frame)> work;
  // Whether the timed part draws a frame (hit tests alone do not).
  bool draws = true;
  // The bubbles, for the hit-test scene and its baseline.
  std::vector<runtime::ClipPtr> bubbles;
  std::shared_ptr<runtime::TextField> text;
  // Whether the baseline of a scene that does not draw is the hit probes (else none).
  bool probes = false;
};

// Foam over a background and a car, every bubble's alpha changing each frame, a white
// cover fading over everything.
Scene foamScene(int bubbles);
// The same foam, only 20 bubbles changing per frame and no cover.
Scene quietFoamScene(int bubbles);
// 300 shape hit tests per frame at points near the bubbles.
Scene hitTestScene(int bubbles);
// A list of 11 rows with 128-pixel icons scrolling.
Scene scrollingListScene();
// A 200-character text fitted into a three-line box every frame; `draw`: and shown.
Scene textFitScene(bool draw = true);

// Keeps a result alive so the work that made it is not optimised away.
void keep(int value);

}  // namespace bench
