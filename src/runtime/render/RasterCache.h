#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "runtime/geom/Geom.h"
#include "runtime/render/IntRect.h"

typedef struct _cairo_surface cairo_surface_t;
typedef union pixman_image pixman_image_t;

namespace runtime {

class DisplayObject;

// A node's own content rasterised at one scale (negative: mirrored). Pixel (u, v) of the
// surface shows the local point ((u + x0) / sx, (v + y0) / sy).
struct Raster {
  Raster() = default;
  Raster(const Raster&) = delete;
  Raster& operator=(const Raster&) = delete;
  ~Raster();
  cairo_surface_t* surface = nullptr;
  int x0 = 0, y0 = 0, width = 0, height = 0;
  double sx = 1, sy = 1;
  std::uint64_t serial = 0;           // unique per raster ever made
  mutable std::uint64_t lastUse = 0;  // the cache's frame it was last used in
  mutable bool evicted = false;       // let go by the cache: whoever still holds it should too
  static std::uint64_t nextSerial();
  // Alpha (0..255) at a local point; 0 outside.
  int alphaAt(Point local) const;
  // The pixels as a pixman image (made on first use), for composites without cairo.
  pixman_image_t* pixman() const;
  // Its alpha alone as an 8-bit pixman image (made on first use), for use as a mask.
  pixman_image_t* pixmanAlpha() const;
  // Whether every pixel of `r` (this raster's pixels) is opaque, so a 1:1 composite of it
  // hides whatever lies beneath there. A row's first run of opaque pixels is measured when
  // first asked about (a raster's pixels do not change once made).
  bool opaqueOver(const IntRect& r) const;

 private:
  mutable pixman_image_t* m_pixman = nullptr;
  mutable pixman_image_t* m_alpha = nullptr;
  mutable std::vector<std::pair<int, int>> m_opaqueRuns;  // per row: [first, last + 1); first -1: not measured
};
using RasterPtr = std::shared_ptr<const Raster>;

// How a scale is rounded to a cached one. Still nodes use fine steps, so the cached
// raster can be composited 1:1 with an error under half a pixel; animating or turned
// nodes use coarse steps rounded up and are resampled down.
enum class ScaleSteps { Fine, Coarse };

// Rasters of drawn content, shared by every renderer: SVG drawings are keyed by the
// drawing (all instances of a symbol share them), other content by node and revision;
// both by the rounded scale. Rasters not used lately go when the byte budget is passed.
class RasterCache {
 public:
  static RasterCache& shared();
  RasterCache();
  ~RasterCache();

  // The raster of the node's own content at about (sx, sy) local-to-pixel scale (a
  // negative one mirrors it); null when the node draws nothing or the raster would be
  // too large.
  RasterPtr get(const DisplayObject& node, double sx, double sy, ScaleSteps steps) {
    return get(node, sx, sy, steps, true);
  }
  // The same for a node standing still at a fine scale: the scale counts for warmSpreads.
  RasterPtr getStill(const DisplayObject& node, double sx, double sy);
  // The same raster when it is already made; null otherwise (nothing is drawn).
  RasterPtr peek(const DisplayObject& node, double sx, double sy, ScaleSteps steps);

  // Content larger than tileAbove() pixels at a fine scale has no raster of its own
  // (get() gives null): up to kTiledFrames frames' worth it is kept in tiles of kTile x
  // kTile pixels, each made when first shown and evicted like any raster (a long text
  // scrolled in a window, a road).
  static constexpr int kTile = 512;
  static constexpr std::size_t kTiledFrames = 16;  // content up to 16 frames' worth is tiled
  struct Tiles {
    double sx = 1, sy = 1;                      // the scale the tiles are drawn at (rounded as get() rounds it)
    int x0 = 0, y0 = 0, width = 0, height = 0;  // the whole box, as one raster's would be
    int columns() const { return (width + kTile - 1) / kTile; }
    int rows() const { return (height + kTile - 1) / kTile; }
  };
  // Whether the node's content at about (sx, sy) goes in tiles, and their grid.
  bool tiled(const DisplayObject& node, double sx, double sy, Tiles& tiles) const;
  // One tile of that grid; null when it cannot be made.
  RasterPtr tile(const DisplayObject& node, const Tiles& tiles, int column, int row);
  std::size_t tileAbove() const { return m_tileAbove; }
  // The box a single raster of the node's content at about (sx, sy) would have (as
  // tiles' is measured); false when it would have none.
  bool boxOf(const DisplayObject& node, double sx, double sy, Tiles& box) const;
  // Pixels `part` of that raster alone, copied from it: still content much wider than the
  // frame shows its part from a raster of its own, whose rows a composite reads without
  // gaps.
  RasterPtr part(const DisplayObject& node, const Tiles& box, const IntRect& part);
  // Content turned (or skewed) by `linear` drawn at that very transform, for a turning
  // timeline's next frames: made in spare time (orMake), found by the frame, which then
  // composites it 1:1. Up to 4/3 of a frame's worth are kept, within the budget (they
  // count among the bytes held): each serves a frame or two.
  // Null when none is made, or when it would be larger than 2/3 of a frame.
  RasterPtr turned(const DisplayObject& node, const Matrix& linear, bool orMake);
  // One pixel of a node drawing one colour over a rectangle (Graphics::solidRect) where
  // it is whole, for composites repeating it over the rectangle: `m` places the node on
  // the device, (px, py) is a device pixel the rectangle covers whole.
  RasterPtr swatch(const DisplayObject& node, const Matrix& m, int px, int py);
  // A raster used again without asking for it (a drawing step kept from the frame before).
  void touch(const Raster& r) const { r.lastUse = m_frame; }
  // Rounds a scale magnitude the way get() does, for a drawing of `extent` local units.
  static double roundScale(double s, double extent, ScaleSteps steps);

  // For spare time: a drawing rasterised at several scales lately (bubbles of random
  // sizes) is rasterised at the fine scales between the smallest and largest seen, so the
  // next instance finds its raster made. Stops once `done` says the time is spent.
  void warmSpreads(const std::function<bool()>& done);

  // Marks the end of a frame; evicts the least recently used rasters over the budget
  // (those of the frame just drawn last, and only while the budget is still passed).
  void endFrame();
  void setBudget(std::size_t bytes) { m_budget = bytes; }
  // A budget in proportion to the frame drawn: rasters worth kFramesOfRasters frames of
  // `pixels` pixels (within fixed bounds), so a phone's small screen keeps little and a
  // large one keeps enough for its larger rasters; content larger than two such frames
  // goes in tiles.
  void fitBudgetToFrame(long long pixels);
  static constexpr double kFramesOfRasters = 8;
  std::size_t budget() const { return m_budget; }
  void clear();

  struct Stats {
    std::size_t entries = 0, bytes = 0;
    std::uint64_t hits = 0, misses = 0;
    std::uint64_t madePixels = 0;  // of every raster made so far
    std::uint64_t letGo = 0;       // rasters let go so far (evicted, swept, cleared)
  };
  Stats stats() const;

 private:
  struct Key {
    const void* art;
    std::uint64_t version;
    std::int32_t qx, qy, steps;
    std::int64_t tile = -1;  // column << 32 | row of a tile; -1 for a whole raster
    friend bool operator==(const Key&, const Key&) = default;
  };
  // The pixel box of a raster (one pixel of room for antialiased edges); false when it
  // is empty or cannot be measured in ints.
  struct Box {
    int x0 = 0, y0 = 0, w = 0, h = 0;
  };
  static bool boxOf(const Rect& bounds, double sx, double sy, Box& box);
  // The key and the rounded scale of the node's raster at about (sx, sy).
  bool keyOf(const DisplayObject& node, double& sx, double& sy, ScaleSteps steps, Key& key) const;
  RasterPtr lookup(const Key& key, const DisplayObject& node);
  RasterPtr store(const Key& key, const DisplayObject& node, RasterPtr raster);
  // Least recently used first, down to `target` bytes, of the rasters last used before
  // frame `usedBefore`.
  void evict(std::size_t target, std::uint64_t usedBefore);
  struct KeyHash {
    std::size_t operator()(const Key& k) const;
  };
  struct Entry;
  RasterPtr get(const DisplayObject& node, double sx, double sy, ScaleSteps steps, bool orMake, bool still = false);
  static RasterPtr make(const DisplayObject& node, double sx, double sy, const Box& box);
  // A transparent raster of `box` at scale (sx, sy); null when it cannot be made.
  static std::shared_ptr<Raster> blank(const Box& box, double sx, double sy);
  // The node's content through `linear` into a raster of `box` (pixels of that space).
  static RasterPtr drawRaster(const DisplayObject& node, const Box& box, const Matrix& linear, double sx, double sy,
                              double detail);

  // The fine scales one drawing (at one origin, mirrored or not) was made at lately.
  struct Spread {
    std::weak_ptr<const DisplayObject> node;  // one instance to draw it with
    double lo = 0, hi = 0;                    // the smallest and largest scale
    int made = 0, mirror = 0;
    std::uint64_t lastMade = 0;
  };
  void noteSpread(const Key& key, double scale, const DisplayObject& node);

  using Entries = std::unordered_map<Key, std::unique_ptr<Entry>, KeyHash>;
  // Lets an entry go (its raster marked evicted); the entry after it.
  Entries::iterator erase(Entries::iterator it);
  // Bytes of every raster held: the entries' and the turned ones'.
  std::size_t held() const { return m_bytes + m_turnedBytes; }

  Entries m_entries;
  std::unordered_map<Key, Spread, KeyHash> m_spreads;  // by key with no scale
  std::vector<std::pair<Key, RasterPtr>> m_turned;     // oldest first
  struct Swatch {
    std::weak_ptr<const DisplayObject> node;
    std::uint64_t revision = 0;
    RasterPtr raster;
  };
  std::unordered_map<const DisplayObject*, Swatch> m_swatches;
  std::size_t m_turnedBytes = 0;
  std::size_t m_bytes = 0;
  std::size_t m_budget = std::size_t{256} << 20;
  std::size_t m_tileAbove = std::size_t{1} << 22;
  std::uint64_t m_frame = 0, m_hits = 0, m_misses = 0, m_madePixels = 0, m_letGo = 0;
};

}  // namespace runtime
