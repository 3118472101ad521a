#pragma once
#include <optional>
#include <string>
#include <vector>

#include "runtime/display/Stage.h"

namespace app::driver {

// A node by its path of child names ("main/stepMC/btnPlay"), looked up from the root
// (the stage's first child) and, failing that, from the stage itself. Null when absent.
runtime::NodePtr findNode(const runtime::Stage& stage, const std::string& path);

// Whether the node is on the stage with it and all its ancestors visible.
bool isShown(const runtime::DisplayObject& node);

// A stage point on the node's drawn area where the stage's hit test finds the node or a
// descendant: the node's stage bounds are searched on ever finer grids, points nearest
// the centre first. Empty when the pointer cannot reach the node anywhere.
std::optional<runtime::Point> pressPoint(runtime::Stage& stage, const runtime::NodePtr& node);

// The tree as indented lines: class, name, frame, x/y, visible.
std::vector<std::string> dumpTree(const runtime::DisplayObject& root);

// The node's type for the dump: the symbol name of the art, else the code class.
std::string describeClass(const runtime::DisplayObject& node);

}  // namespace app::driver
