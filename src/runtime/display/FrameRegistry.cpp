#include "runtime/display/FrameRegistry.h"

#include <algorithm>

#include "runtime/display/DisplayObject.h"

namespace runtime::frameregistry {

namespace {
// Never destroyed: nodes held by other process-wide objects (the frame loop's stage) are
// destroyed at exit, after a plain static here would already be gone.
std::vector<DisplayObject*>& receivers() {
  static auto* list = new std::vector<DisplayObject*>();
  return *list;
}
}  // namespace

void add(DisplayObject* node) {
  auto& list = receivers();
  if (std::find(list.begin(), list.end(), node) == list.end()) list.push_back(node);
}

void remove(DisplayObject* node) { std::erase(receivers(), node); }

std::vector<std::weak_ptr<DisplayObject>> snapshot() {
  std::vector<std::weak_ptr<DisplayObject>> out;
  out.reserve(receivers().size());
  for (DisplayObject* n : receivers()) {
    auto w = n->weak_from_this();
    if (!w.expired()) out.push_back(std::move(w));
  }
  return out;
}

}  // namespace runtime::frameregistry
