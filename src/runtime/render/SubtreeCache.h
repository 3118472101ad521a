#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "runtime/geom/Geom.h"
#include "runtime/render/RasterCache.h"

namespace runtime {

class DisplayObject;

namespace renderdetail {

// A frame renderer's pictures of whole subtrees drawn offscreen (filtered, or faded as a
// group), kept while the subtree's content stays the same: a filtered node that only
// moves is composited from one picture instead of being drawn and filtered again.
class SubtreeCache {
 public:
  // What the picture was made for: the node's content revision and everything of its
  // device transform but the translation.
  struct Key {
    std::uint64_t content = 0;
    std::uint64_t effects = 0;  // filters and flags
    double a = 1, b = 0, c = 0, d = 1;
    friend bool operator==(const Key&, const Key&) = default;
  };
  struct Picture {
    RasterPtr raster;           // x0, y0: its top-left corner in device pixels when made
    double tx = 0, ty = 0;      // the translation it was made at
    bool whileScaling = false;  // made from coarse rasters: drawn anew once it settles
  };

  // The picture of `node` for `key`, or null when there is none.
  const Picture* find(const DisplayObject& node, const Key& key);
  void put(const DisplayObject& node, const Key& key, Picture picture);
  // Pictures not asked for during the frame just ended are let go.
  void endFrame();
  std::size_t bytes() const { return m_bytes; }
  void clear();

 private:
  struct Entry {
    Key key;
    Picture picture;
    std::weak_ptr<const DisplayObject> watch;  // a node freed and replaced never hits
    bool used = true;
    std::size_t bytes = 0;
  };
  std::unordered_map<const DisplayObject*, Entry> m_entries;
  std::size_t m_bytes = 0;
};

}  // namespace renderdetail
}  // namespace runtime
