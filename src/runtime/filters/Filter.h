#pragma once
#include <memory>

#include "runtime/geom/Geom.h"

typedef struct _cairo_surface cairo_surface_t;

namespace runtime {

// A bitmap filter applied to a node with its children: the renderer draws the node into
// an offscreen image grown by `margin`, runs `apply` on it, and composites the result.
// Filters on a node are values: a renderer keeps the filtered picture while the node's
// content stays the same, so a changed look is set as a new list (setFilters).
class Filter {
 public:
  virtual ~Filter() = default;
  // How far the filter's output may reach beyond the node's drawn area, in pixels.
  virtual double margin() const { return 0; }
  // Works in place on a premultiplied ARGB32 image surface.
  virtual void apply(cairo_surface_t* image) const = 0;
  virtual std::shared_ptr<Filter> clone() const = 0;
};

using FilterPtr = std::shared_ptr<Filter>;

}  // namespace runtime
