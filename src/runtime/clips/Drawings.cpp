#include "runtime/clips/Leaves.h"
#include "runtime/display/Shape.h"
#include "runtime/render/SvgShape.h"

namespace runtime::clips {

NodePtr makeDrawingNode(const DrawingRef& d) {
  if (auto shape = SvgShape::fromFile(d.file, d.id, Point{d.originX, d.originY})) return shape;
  // The file changed or went away since the manifest was checked (the loader traced it):
  // an empty leaf keeps the instance usable.
  return std::make_shared<Shape>();
}

void forgetDrawings() { SvgDocument::clearCache(); }

}  // namespace runtime::clips
