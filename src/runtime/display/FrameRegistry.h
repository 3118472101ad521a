#pragma once
#include <memory>
#include <vector>

namespace runtime {
class DisplayObject;
}

// The display nodes that listen for ENTER_FRAME, in the order they started listening.
// Nodes register raw (a listener may be added in a constructor, before the node is
// shared-owned) and leave on their last listener's removal or in their destructor.
namespace runtime::frameregistry {
void add(DisplayObject* node);
void remove(DisplayObject* node);
// Weak references to the shared-owned receivers, taken before any of them runs.
std::vector<std::weak_ptr<DisplayObject>> snapshot();
}  // namespace runtime::frameregistry
