#pragma once
#include <pixman.h>

#include <map>
#include <memory>
#include <vector>

#include "runtime/display/DisplayObject.h"

namespace bench {

// The floor a renderer is measured against: the same pictures, pre-scaled once, put
// down with raw pixman composites at whole pixels, with no tree, cache or clip logic.
class PixmanBaseline {
 public:
  PixmanBaseline(const runtime::DisplayObject& root, double scale, int width, int height);
  ~PixmanBaseline();
  PixmanBaseline(const PixmanBaseline&) = delete;
  PixmanBaseline& operator=(const PixmanBaseline&) = delete;

  // Composites every picture at its node's current place and alpha.
  void drawFrame();
  // An alpha probe of the node's pre-scaled picture at a stage point.
  bool probe(const runtime::DisplayObject& leaf, double stageX, double stageY) const;

 private:
  struct Picture;
  struct Item {
    const runtime::DisplayObject* node;
    std::shared_ptr<Picture> picture;
  };
  void collect(const runtime::DisplayObject& node);
  std::shared_ptr<Picture> pictureOf(const runtime::DisplayObject& node, double s);

  double m_scale;
  pixman_image_t* m_frame = nullptr;
  std::vector<std::uint32_t> m_pixels;
  int m_width, m_height;
  std::vector<Item> m_items;
  std::map<const runtime::DisplayObject*, std::size_t> m_index;
  std::map<std::pair<const void*, double>, std::shared_ptr<Picture>> m_pictures;
  std::vector<pixman_image_t*> m_alphaMasks;  // 256 solid alphas
};

}  // namespace bench
