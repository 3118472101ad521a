#pragma once
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "runtime/display/Stage.h"

namespace runtime {

// Pointer state of a stage: what was pressed, what the pointer is over, the touches in
// progress and the nodes that follow the pointer.
struct Stage::Input {
  struct Follower {
    std::weak_ptr<DisplayObject> node;
    Point offset;  // from the pointer to the node's origin, in the parent's space
    std::optional<Rect> bounds;
    bool drag = false;
  };
  std::vector<Follower> followers;
  struct Touch {
    std::weak_ptr<DisplayObject> began;  // the node it began on
    Point at;                            // where it was last
  };
  std::map<int, Touch> touches;                         // the raw touches in progress, by id
  std::weak_ptr<DisplayObject> pressed;                 // primary point's press target
  std::weak_ptr<DisplayObject> over;                    // last node under the pointer
  std::vector<std::weak_ptr<DisplayObject>> overChain;  // it and its ancestors, deepest first
};

}  // namespace runtime
