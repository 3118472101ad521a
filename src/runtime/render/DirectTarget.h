#pragma once
#include <pixman.h>

#include <cstdint>
#include <vector>

#include "runtime/render/IntRect.h"

typedef struct _cairo_surface cairo_surface_t;

namespace runtime::renderdetail {

// A cairo image surface seen as a pixman image sharing its pixels (null for anything
// but 32-bit image surfaces); the caller owns the reference.
pixman_image_t* wrapImage(cairo_surface_t* image);

// The image a pass draws into, for composites put down 1:1 with pixman itself (as the
// floor does) rather than through cairo: its pixman view, clipped as the pass's cairo
// context is, and where device pixel (0, 0) lies in it.
class DirectTarget {
 public:
  // `clip`: the device rectangles drawn (none: the whole image).
  DirectTarget(cairo_surface_t* image, int originX, int originY, const std::vector<IntRect>* clip = nullptr);
  ~DirectTarget();
  DirectTarget(const DirectTarget&) = delete;
  DirectTarget& operator=(const DirectTarget&) = delete;
  bool ok() const { return m_image != nullptr; }

  // Composites the part `shown` (device pixels) of `source`, whose top-left corner
  // stands at device pixel (x, y), faded by alpha.
  void composite(pixman_image_t* source, int x, int y, const IntRect& shown, double alpha);
  // The same through `mask` (its alpha), whose top-left corner stands at (mx, my).
  void compositeMasked(pixman_image_t* source, int x, int y, pixman_image_t* mask, int mx, int my,
                       const IntRect& shown);
  // Fills the clip with one ARGB colour, replacing what was there; with `only`, those
  // device rectangles of it.
  void fill(std::uint32_t argb, const std::vector<IntRect>* only = nullptr);
  // cairo and pixman take turns on the pixels: each tells the other before it draws.
  void beforeCairo();

 private:
  void beforePixman();
  cairo_surface_t* m_surface;
  pixman_image_t* m_image = nullptr;
  int m_x, m_y;
  std::vector<pixman_box32_t> m_boxes;
  bool m_pixmanDrew = false;
};

}  // namespace runtime::renderdetail
