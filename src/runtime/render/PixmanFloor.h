#pragma once
#include <pixman.h>

#include <cstdint>
#include <map>
#include <memory>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "runtime/display/DisplayObject.h"

namespace runtime {

// The floor a frame's drawing is measured against: the same pictures, pre-scaled, put
// down with raw pixman composites at whole pixels, with no tree walk, cache, clip or
// damage logic. Filters and masks are left out. For measuring only.
class PixmanFloor {
 public:
  PixmanFloor(double scale, int width, int height);
  ~PixmanFloor();
  PixmanFloor(const PixmanFloor&) = delete;
  PixmanFloor& operator=(const PixmanFloor&) = delete;

  // Lists the drawn nodes under `root` and makes any picture not made yet (not part of
  // the floor's cost). Pictures no longer listed are let go.
  void prepare(const DisplayObject& root);
  // Composites every listed picture at its node's current place and alpha.
  void drawFrame();
  // An alpha probe of the node's pre-scaled picture at a stage point.
  bool probe(const DisplayObject& leaf, double stageX, double stageY) const;

 private:
  struct Picture;
  struct Item {
    const DisplayObject* node;
    std::shared_ptr<Picture> picture;
  };
  using PictureKey = std::tuple<const void*, std::uint64_t, double>;
  void collect(const DisplayObject& node);
  std::shared_ptr<Picture> pictureOf(const DisplayObject& node, double s);

  double m_scale;
  pixman_image_t* m_frame = nullptr;
  std::vector<std::uint32_t> m_pixels;
  int m_width, m_height;
  std::vector<Item> m_items;
  std::unordered_map<const DisplayObject*, std::size_t> m_index;
  std::map<PictureKey, std::shared_ptr<Picture>> m_pictures, m_previous;
  std::vector<pixman_image_t*> m_alphaMasks;  // 256 solid alphas
};

}  // namespace runtime
