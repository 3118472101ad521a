#pragma once
#include <cairo.h>

namespace runtime {

// What a node's drawContent draws into: a cairo context already transformed to the
// node's local units, and the scale from local units to device pixels (for caches that
// rasterise at the right size).
class DrawContext {
 public:
  DrawContext(cairo_t* cr, double deviceScale) : m_cr(cr), m_deviceScale(deviceScale) {}
  cairo_t* cairo() const { return m_cr; }
  double deviceScale() const { return m_deviceScale; }

 private:
  cairo_t* m_cr;
  double m_deviceScale;
};

}  // namespace runtime
