/*
 * Lets driver code name nodes by slash-separated paths, ask whether they are shown, find a point
 * where a press reaches them, and print a tree as text. findNode gives the node that isShown and
 * pressPoint then examine; pressPoint trusts the stage's own hit test over the bounds, since
 * another node may cover part of the box. Nothing here changes the stage or keeps state between
 * calls.
 */
#include "app/driver/NodeQuery.h"

#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <typeinfo>

#include "runtime/display/MovieClip.h"

namespace app::driver {

using runtime::DisplayObject;
using runtime::DisplayObjectContainer;
using runtime::NodePtr;
using runtime::Point;

namespace {

// Empty segments are skipped, so "a//b/" equals "a/b". A missing name, or a segment below a node
// that is no container, gives null.
NodePtr walk(NodePtr from, const std::string& path) {
  std::size_t pos = 0;
  while (from && pos <= path.size()) {
    std::size_t slash = path.find('/', pos);
    std::string name = path.substr(pos, slash == std::string::npos ? std::string::npos : slash - pos);
    if (!name.empty()) {
      auto container = std::dynamic_pointer_cast<DisplayObjectContainer>(from);
      from = container ? container->getChildByName(name) : nullptr;
    }
    if (slash == std::string::npos) break;
    pos = slash + 1;
  }
  return from;
}

std::string number(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", v);
  std::string s = buf;
  while (s.back() == '0') s.pop_back();
  // The point stops the zero trimming, so 100.00 becomes 100 and not 1; 12.50 becomes 12.5.
  if (s.back() == '.') s.pop_back();
  // Small negatives such as -0.001 round to "-0.00" and would otherwise print as -0.
  if (s == "-0") s = "0";
  return s;
}

void dumpInto(const DisplayObject& node, int depth, std::vector<std::string>& out) {
  std::string line(static_cast<std::size_t>(depth) * 2, ' ');
  line += describeClass(node);
  line += " \"" + node.name() + "\"";
  if (auto* clip = dynamic_cast<const runtime::MovieClip*>(&node)) {
    line += " frame=" + std::to_string(clip->currentFrame()) + "/" + std::to_string(clip->totalFrames());
  }
  line += " x=" + number(node.x()) + " y=" + number(node.y());
  line += node.visible() ? " visible" : " hidden";
  out.push_back(std::move(line));
  if (auto* container = dynamic_cast<const DisplayObjectContainer*>(&node)) {
    for (const auto& child : *container->children()) dumpInto(*child, depth + 1, out);
  }
}

}  // namespace

NodePtr findNode(const runtime::Stage& stage, const std::string& path) {
  if (path.empty()) return nullptr;
  if (stage.numChildren() > 0) {
    // Starting at the first child lets a path leave out that child's own name; the stage is tried
    // only when this fails.
    if (auto found = walk(stage.getChildAt(0), path)) return found;
  }
  auto self =
      std::const_pointer_cast<runtime::Stage>(std::static_pointer_cast<const runtime::Stage>(stage.shared_from_this()));
  auto found = walk(self, path);
  // When the stage has no children, a path of slashes alone brings walk back to the stage itself,
  // which counts as not found.
  return found == self ? nullptr : found;
}

bool isShown(const DisplayObject& node) {
  if (!node.onStage()) return false;
  // A node may be marked visible under a hidden parent, so the whole chain is checked. Position is
  // not: a node outside the stage area can still pass.
  for (const DisplayObject* n = &node; n; n = n->parent()) {
    if (!n->visible()) return false;
  }
  return true;
}

std::optional<Point> pressPoint(runtime::Stage& stage, const NodePtr& node) {
  if (!node || !node->onStage()) return std::nullopt;
  runtime::Rect box = node->getBounds(&stage);
  // Only the part of the node inside the stage can be pressed.
  const double left = std::max(box.left(), 0.0), top = std::max(box.top(), 0.0);
  const double right = std::min(box.right(), stage.stageWidth());
  const double bottom = std::min(box.bottom(), stage.stageHeight());
  if (right <= left || bottom <= top) return std::nullopt;
  auto* container = dynamic_cast<DisplayObjectContainer*>(node.get());
  auto reaches = [&](Point p) {
    NodePtr hit = stage.hitTarget(p);
    // A hit on something inside the container counts as reaching it.
    return hit && (hit == node || (container && container->contains(hit.get())));
  };
  const Point centre{(left + right) / 2, (top + bottom) / 2};
  // Tries the centre first, then finer grids, so the common case costs one hit test and the worst
  // 1 + 16 + 256 + 4096. Points are cell middles: four cells over 0 to 100 give 12.5, 37.5, 62.5
  // and 87.5.
  for (int cells : {1, 4, 16, 64}) {
    std::vector<Point> points;
    for (int i = 0; i < cells; ++i) {
      for (int j = 0; j < cells; ++j) {
        points.push_back({left + (right - left) * (i + 0.5) / cells, top + (bottom - top) * (j + 0.5) / cells});
      }
    }
    // Nearest to the centre wins; the stable sort keeps equal distances in grid order, so the
    // choice is repeatable.
    std::stable_sort(points.begin(), points.end(), [&](Point a, Point b) {
      return std::hypot(a.x - centre.x, a.y - centre.y) < std::hypot(b.x - centre.x, b.y - centre.y);
    });
    for (Point p : points) {
      if (reaches(p)) return p;
    }
  }
  return std::nullopt;
}

std::vector<std::string> dumpTree(const DisplayObject& root) {
  std::vector<std::string> out;
  dumpInto(root, 0, out);
  return out;
}

std::string describeClass(const DisplayObject& node) {
  int status = 0;
  const char* mangled = typeid(node).name();
  char* plain = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string type = status == 0 && plain ? plain : mangled;
  // The demangler allocates the buffer with malloc and leaves it to the caller; freeing null after
  // a failure does nothing.
  std::free(plain);
  if (type.rfind("runtime::", 0) == 0) type = type.substr(9);
  // A class name that differs from the C++ type goes in front: "Star" on a MovieClip gives
  // Star(MovieClip).
  if (!node.className().empty() && node.className() != type) return node.className() + "(" + type + ")";
  return type;
}

}  // namespace app::driver
