/*
 * Answers the display tree's questions about bounds, hits and drawing from one owned drawing.
 */
#pragma once
#include <memory>

#include "runtime/display/DisplayObject.h"
#include "runtime/display/Graphics.h"

namespace runtime {

// A leaf of vector drawing.
class Shape : public DisplayObject {
 public:
  // Invalidation happens when the reference is handed out, so fetch it again for each later edit
  // rather than keeping it.
  Graphics& graphics() {
    invalidate();
    return m_graphics;
  }
  const Graphics& graphics() const { return m_graphics; }
  const Graphics* ownGraphics() const override { return &m_graphics; }
  Rect contentBounds() const override { return m_graphics.bounds(); }
  bool hitTestContent(Point local) const override { return m_graphics.hitTest(local); }
  void drawContent(DrawContext& ctx) const override { m_graphics.draw(ctx); }

 private:
  Graphics m_graphics;
};

}  // namespace runtime
