#pragma once
#include <cstdint>
#include <memory>

#include "runtime/geom/Geom.h"

typedef struct _cairo_surface cairo_surface_t;

namespace runtime {

// A raster image: premultiplied ARGB32 in a cairo image surface.
class BitmapData {
 public:
  BitmapData(int width, int height, bool transparent = true, std::uint32_t fillARGB = 0xFFFFFFFF);
  // Takes over a cairo image surface (one reference).
  explicit BitmapData(cairo_surface_t* adopted);
  ~BitmapData();
  BitmapData(const BitmapData&) = delete;
  BitmapData& operator=(const BitmapData&) = delete;

  int width() const;
  int height() const;
  bool transparent() const { return m_transparent; }
  cairo_surface_t* surface() const { return m_surface; }
  // Unpremultiplied 0xAARRGGBB; 0 outside the image.
  std::uint32_t getPixel32(int x, int y) const;
  void setPixel32(int x, int y, std::uint32_t argb);
  void fillRect(const Rect& r, std::uint32_t argb);
  // Counts a change made straight to the surface (drawing into it with cairo): flushes
  // it and moves the revision on, so caches of this image are redrawn.
  void markChanged();
  std::uint64_t revision() const { return m_revision; }
  // Raised by every change of any bitmap's pixels: unchanged, no bitmap has changed.
  static std::uint64_t changeClock();

 private:
  cairo_surface_t* m_surface = nullptr;
  bool m_transparent = true;
  std::uint64_t m_revision = 0;
};

using BitmapDataPtr = std::shared_ptr<BitmapData>;

}  // namespace runtime
