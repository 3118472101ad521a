#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "runtime/geom/Geom.h"
#include "runtime/render/RasterCache.h"

namespace runtime {

class DisplayObject;

namespace renderdetail {

// A frame renderer's pictures of whole subtrees drawn offscreen (filtered, or faded as a
// group), kept while the subtree's content stays the same: a filtered node that only
// moves is composited from one picture instead of being drawn and filtered again. A node
// may keep a few pictures, one per fraction of a pixel it came to rest at (a car of a
// strip resting left, middle or right of the screen), so coming back to rest where it
// rested before draws nothing anew.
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
  // At most `perNode` pictures per node.
  explicit SubtreeCache(std::size_t perNode = 1) : m_perNode(perNode) {}
  // Past this many bytes, pictures not used in the frame being drawn go, least recently
  // used first.
  void setBudget(std::size_t bytes) { m_budget = bytes; }

  // The picture of `node` for `key` made at a translation a whole number of pixels from
  // (tx, ty); failing that, with `any`, the one used last; null when there is none.
  const Picture* find(const DisplayObject& node, const Key& key, double tx, double ty, bool any = true);
  // Adds the picture; the node's pictures for other keys go.
  void put(const DisplayObject& node, const Key& key, Picture picture);
  // Keeps the node's pictures over this frame though the frame does not show it (a grey
  // car slid off the screen keeps its filtered pictures for its way back).
  void keep(const DisplayObject& node);
  // Pictures not asked for during the frame just ended are let go.
  void endFrame();
  std::size_t bytes() const { return m_bytes; }
  void clear();

 private:
  struct Slot {
    Picture picture;
    std::size_t bytes = 0;
    std::uint64_t lastUse = 0;
    std::uint64_t frame = 0;  // the frame it was last used in
  };
  struct Entry {
    Key key;
    std::vector<Slot> slots;
    std::weak_ptr<const DisplayObject> watch;  // a node freed and replaced never hits
    bool used = true;
  };
  void drop(Entry& e, std::size_t slot);
  void keepToBudget();

  std::unordered_map<const DisplayObject*, Entry> m_entries;
  std::size_t m_bytes = 0;
  std::uint64_t m_uses = 0, m_frame = 0;
  std::size_t m_perNode;
  std::size_t m_budget = SIZE_MAX;
};

}  // namespace renderdetail
}  // namespace runtime
