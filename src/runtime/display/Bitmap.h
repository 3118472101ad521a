#pragma once
#include "runtime/display/BitmapData.h"
#include "runtime/display/DisplayObject.h"

namespace runtime {

// Shows a BitmapData at the origin, one pixel to one local unit.
class Bitmap : public DisplayObject {
 public:
  explicit Bitmap(BitmapDataPtr data = nullptr, bool smoothing = false);
  const BitmapDataPtr& bitmapData() const { return m_data; }
  bool smoothing() const { return m_smoothing; }
  const Bitmap* asBitmap() const override { return this; }

  Rect contentBounds() const override;
  bool hitTestContent(Point local) const override;  // a pixel with alpha > 0
  void drawContent(DrawContext& ctx) const override;

 private:
  BitmapDataPtr m_data;
  bool m_smoothing;
};

}  // namespace runtime
