#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/display/DisplayObject.h"

namespace runtime {

using EaseFn = double (*)(double);

// The state of a placed child at one keyframe.
struct PlacementKey {
  int frame = 1;  // frame number, from 1
  double x = 0, y = 0, scaleX = 1, scaleY = 1, rotation = 0, alpha = 1;
  // When set, the values move to those of the next key over the frames between,
  // with this easing of the frame fraction (null: linear).
  bool tweenToNext = false;
  EaseFn ease = nullptr;
};

// One child of a timeline: made when the playhead enters its span, kept as the same
// instance while the playhead stays within it, removed when the playhead leaves.
struct Placement {
  std::string name;  // instance name, may be empty
  int firstFrame = 1;
  int lastFrame = 1;
  std::function<NodePtr()> make;
  std::vector<PlacementKey> keys;  // ordered by frame; the first at firstFrame
};

// What all instances of one clip symbol share. Placements are in depth order: a later
// placement stands in front of an earlier one.
struct Timeline {
  int totalFrames = 1;
  std::map<std::string, int> labels;  // label -> frame
  std::map<int, std::string> sounds;  // frame -> sound name played on arrival
  std::vector<Placement> placements;

  // The label standing on `frame`, if any.
  std::optional<std::string> labelAt(int frame) const;
};

}  // namespace runtime
