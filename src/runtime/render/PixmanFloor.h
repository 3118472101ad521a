#pragma once
#include <pixman.h>

#include <cstdint>
#include <map>
#include <memory>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "runtime/display/DisplayObject.h"
#include "runtime/render/IntRect.h"

namespace runtime {

// The floor a frame's drawing is measured against: the same pictures, pre-scaled, put
// down with raw pixman composites at whole pixels into the same damaged rectangles, with
// no tree walk, cache or damage logic of its own. A picture larger than the frame is the
// part the frame shows where it stands this frame; a filtered subtree is its filtered
// picture; content under a mask is composited through the mask's picture as a pixman
// mask. For measuring only.
class PixmanFloor {
 public:
  PixmanFloor(double scale, int width, int height);
  ~PixmanFloor();
  PixmanFloor(const PixmanFloor&) = delete;
  PixmanFloor& operator=(const PixmanFloor&) = delete;

  // Lists the drawn pictures under `root` as they stand now and makes any not made yet
  // (not part of the floor's cost). Pictures no longer listed are let go.
  void prepare(const DisplayObject& root);
  // Fills `damage` with the background and composites every listed picture there, at
  // its node's current place and alpha. Empty: the whole frame.
  void drawFrame(const std::vector<IntRect>& damage = {});
  // An alpha probe of the node's pre-scaled picture at a stage point.
  bool probe(const DisplayObject& leaf, double stageX, double stageY) const;
  // The floor's frame (premultiplied ARGB32, width × height).
  const std::uint32_t* pixels() const { return m_pixels.data(); }

 private:
  struct Picture;
  struct Item {
    const DisplayObject* node;
    std::shared_ptr<Picture> picture;
    std::shared_ptr<Picture> mask;  // null: not masked
  };
  using PictureKey = std::tuple<const void*, std::uint64_t, double, std::uint64_t>;
  void collect(const DisplayObject& node, const std::shared_ptr<Picture>& mask);
  std::shared_ptr<Picture> pictureOf(const DisplayObject& node, double s);
  std::shared_ptr<Picture> filteredPictureOf(const DisplayObject& node, double s);
  std::shared_ptr<Picture> maskPictureOf(const DisplayObject& masked);
  std::shared_ptr<Picture> kept(const PictureKey& key);
  std::shared_ptr<Picture> makePicture(const PictureKey& key, const IntRect& at, bool alphaOnly);
  static void wrapPixels(Picture& p, pixman_format_code_t format);
  static void drawWithFilters(Picture& p, const DisplayObject& node, const Matrix& toFrame,
                              pixman_format_code_t format);
  // The frame rectangle a picture of the node covers where the node stands now.
  IntRect placed(const DisplayObject& node, const Picture& p) const;

  double m_scale;
  pixman_image_t* m_frame = nullptr;
  std::vector<std::uint32_t> m_pixels;
  int m_width, m_height;
  std::vector<Item> m_items;
  std::unordered_map<const DisplayObject*, std::size_t> m_index;
  std::map<PictureKey, std::shared_ptr<Picture>> m_pictures, m_previous;
  std::vector<pixman_image_t*> m_alphaMasks;  // 256 solid alphas
  std::vector<pixman_box32_t> m_boxes;
};

}  // namespace runtime
