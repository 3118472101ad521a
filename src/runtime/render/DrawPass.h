#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "runtime/geom/Geom.h"
#include "runtime/render/DirectTarget.h"
#include "runtime/render/IntRect.h"
#include "runtime/render/RasterCache.h"
#include "runtime/render/SubtreeCache.h"

typedef struct _cairo cairo_t;

namespace runtime {

class DisplayObject;
class DisplayObjectContainer;

namespace renderdetail {

// One drawing step of a frame, in display order.
struct DrawOp {
  enum class Kind : std::uint8_t { Raster, Surface, Direct, Subtree };
  Kind kind = Kind::Direct;
  bool aligned = false;  // a 1:1 composite at whole pixels (ix, iy)
  int filter = 0;        // cairo_filter_t of a resampled composite
  unsigned flags = 0;    // Subtree: which of the node's own effects to leave out
  const DisplayObject* node = nullptr;
  RasterPtr raster;                    // Raster
  cairo_surface_t* surface = nullptr;  // Surface: a bitmap's pixels
  Matrix m;                            // source pixel to device (Raster, Surface), local to device otherwise
  int ix = 0, iy = 0;
  double alpha = 1;
  IntRect rect;           // device pixels it may touch, inside the viewport (and the clip)
  std::uint64_t sig = 0;  // equal signatures draw equal pixels in `rect`
  // Raster, Surface: composited through this raster's alpha, standing at device pixel
  // (mx, my) (the mask of the node the op's content belongs to).
  RasterPtr mask;
  int mx = 0, my = 0;
  std::uint32_t part = 0;  // which of the node's ops this is (the tiles of large content)
  bool picture = false;    // Raster: a subtree's picture or a part of large content, not a cached raster
  bool fill = false;       // Raster: a one-pixel swatch, repeated over `rect` from (ix, iy)
};

// What a frame renderer remembers of each container's walk: a container whose subtree
// stood still and unchanged under the same placement two frames running gives its steps
// of the frame before again, without walking it.
class WalkMemory {
 public:
  struct Memo {
    std::uint64_t revision = 0, bitmaps = 0, seen = 0;
    Matrix m;
    double alpha = 0;
    unsigned flags = 0;
    IntRect viewport;
    bool ready = false;
    std::vector<DrawOp> ops;
  };
  Memo& of(const DisplayObject* node) {
    Memo& memo = m_memos[node];
    memo.seen = m_frame;
    return memo;
  }
  // Memos of containers not walked for a while go (their subtree may be gone).
  void endFrame();
  // Memos holding a raster the cache has let go give up their steps: kept, they would
  // hold its pixels beyond the cache's budget until walked again, or until they go (the
  // memos of a screen left behind). Such a container is walked again when next drawn.
  void letGoOfEvicted();

 private:
  std::unordered_map<const DisplayObject*, Memo> m_memos;
  std::uint64_t m_frame = 1;
};

// What a frame renderer remembers of each node's device transform, to tell still nodes
// (snapped to whole pixels, drawn from fine rasters) from moving or scaling ones.
class MotionMemory {
 public:
  struct Motion {
    bool moving = false;
    bool scaling = false;
    // The node's device transform the frame before, and the one before that (none when
    // not seen then).
    std::optional<Matrix> before, before2;
  };
  Motion observe(const DisplayObject* node, const Matrix& m);
  void endFrame();
  void clear() { m_states.clear(); }

 private:
  struct State {
    Matrix m, before, before2;
    std::uint64_t seen = 0, moved = 0, scaled = 0;
    bool hasBefore = false, hasBefore2 = false;
  };
  std::unordered_map<const DisplayObject*, State> m_states;
  std::uint64_t m_frame = 1;
};

// A drawing to rasterise in spare time at a fine scale a coming frame will likely want.
struct ScaleAhead {
  std::weak_ptr<const DisplayObject> node;
  double sx = 1, sy = 1;
};

struct PassSettings {
  bool useCache = true;
  bool snap = true;
  bool smoothing = true;           // bitmaps resampled smoothly where they ask for it
  double unitScale = 1;            // device pixels per stage unit (filter margins)
  IntRect viewport;                // device pixels drawn; ops outside are dropped
  MotionMemory* motion = nullptr;  // null: every node counts as still
  RasterCache* cache = nullptr;
  SubtreeCache* subtrees = nullptr;  // null: offscreen subtrees are drawn every frame
  SubtreeCache* pieces = nullptr;    // the shown parts of content too large to rasterise whole
  WalkMemory* walks = nullptr;       // null: every container is walked every frame
  // Content scaling outside a timeline (a bar filling, a spring settling), at the fine
  // scales its next frame will likely want: this one and the next one its pace leads to.
  // Null: not noted.
  std::vector<ScaleAhead>* scalingAhead = nullptr;
};

// Flags of a walk's root and of effect stages.
enum WalkFlags : unsigned {
  kIgnoreVisible = 1,  // draw even if hidden or serving as a mask
  kIgnoreAlpha = 2,
  kNoFilters = 4,
  kNoMask = 8,
  kNoGroup = 16,
};

// Turns a tree into ops and runs them on a cairo context whose device space is the
// pass's device space.
class DrawPass {
 public:
  explicit DrawPass(const PassSettings& s) : m_s(s) {}
  void collect(const DisplayObject& root, const Matrix& toDevice, unsigned rootFlags, std::vector<DrawOp>& out);
  // Where an opaque picture lies over a damaged rectangle: the last op whose opaque pixels
  // cover most of its rows, put down 1:1 through pixman. Nothing beneath it shows in the
  // rows it covers, not even the background.
  struct Cover {
    std::ptrdiff_t op = -1;     // -1: none
    std::vector<IntRect> open;  // the rectangle's rows it leaves open (all of it without a cover)
  };
  static std::vector<Cover> opaqueCovers(const std::vector<DrawOp>& ops, const std::vector<IntRect>& rects);
  // Runs ops; with `only`, skips ops that touch none of those rectangles. With `direct`
  // (a view of cr's target, clipped as cr is), 1:1 composites go down through pixman.
  // With `covers` (one per rectangle of `only`, or one for the viewport), also skips ops
  // hidden wherever they touch: beneath the cover of each rectangle, in the rows it covers.
  void execute(cairo_t* cr, const std::vector<DrawOp>& ops, const std::vector<IntRect>* only = nullptr,
               DirectTarget* direct = nullptr, const std::vector<Cover>* covers = nullptr);
  // Ops skipped so far as hidden under an opaque cover.
  std::uint64_t hiddenOps() const { return m_hiddenOps; }
  // Whether every node collected so far stood still (none moved or scaled in this frame
  // or the one before): the same tree then collects into the same steps next frame.
  bool settled() const { return m_unsettled == 0; }
  // Pixels drawn offscreen or directly, and composited through a resampling filter, so far.
  std::uint64_t drawnPixels() const { return m_drawnPixels; }
  std::uint64_t resampledPixels() const { return m_resampledPixels; }

 private:
  void walk(const DisplayObject& node, const Matrix& m, double alpha, unsigned flags, std::vector<DrawOp>& out);
  void walkInside(const DisplayObject& node, const DisplayObjectContainer* container, const Matrix& m, double alpha,
                  std::vector<DrawOp>& out);
  // The steps a still container gave the frame before, with what they use kept alive;
  // false (nothing added) when the cache has let one of their rasters go meanwhile.
  bool reuse(const WalkMemory::Memo& memo, std::vector<DrawOp>& out);
  void emitContent(const DisplayObject& node, const Matrix& m, double alpha, std::vector<DrawOp>& out);
  // Notes an axis-aligned scaling node's likely next fine scales (PassSettings::scalingAhead).
  void noteScaling(const DisplayObject& node, const Matrix& m, const MotionMemory::Motion& mo);
  // A masked node whose content is still 1:1 composites that do not overlap (text under
  // a window): each composited through the mask's raster as a pixman mask, as one pass,
  // the same pixels as drawing the content apart and masking it. False: not so.
  bool emitMaskedComposites(const DisplayObject& node, const Matrix& m, double alpha, std::vector<DrawOp>& out);
  bool emitBitmap(const DisplayObject& node, const Matrix& m, double alpha, std::vector<DrawOp>& out);
  // One colour over a rectangle too large for a raster (a fade's cover over everything),
  // its edges on whole pixels or outside the viewport: its swatch repeated, nothing drawn.
  bool emitSolid(const DisplayObject& node, const Matrix& m, double alpha, std::vector<DrawOp>& out);
  bool emitContentPiece(const DisplayObject& node, const Matrix& m, double alpha, const IntRect& devRect,
                        std::vector<DrawOp>& out);
  // Content much wider than the viewport, from rasters of its own copied from its
  // raster, so a composite reads every row of them whole (reading part of each row of a
  // wider one runs far slower): at rest the part shown, moving the columns shown.
  bool emitWide(const DisplayObject& node, const Matrix& m, double alpha, bool moving, std::vector<DrawOp>& out);
  // Still content too large for one raster: the tiles the viewport shows.
  bool emitTiles(const DisplayObject& node, const Matrix& m, double alpha, std::vector<DrawOp>& out);
  // A picture drawn offscreen at device rectangle `at` (taking over the surface), and the
  // step that puts it down 1:1 at (ix, iy).
  static RasterPtr wrapPicture(cairo_surface_t* surface, const IntRect& at);
  void pushPicture(const DisplayObject& node, RasterPtr raster, int ix, int iy, double alpha, std::vector<DrawOp>& out);
  void emitSubtree(const DisplayObject& node, const Matrix& m, double alpha, unsigned flags, std::vector<DrawOp>& out);
  bool emitCachedSubtree(const DisplayObject& node, const Matrix& m, double alpha, unsigned flags, bool filtered,
                         std::vector<DrawOp>& out);
  // The subtree drawn into a new image covering `rect` (device pixels), its filters run
  // when `filtered`; the caller owns the surface.
  cairo_surface_t* drawOffscreen(const DisplayObject& node, const Matrix& m, unsigned flags, const IntRect& rect,
                                 bool filtered);
  void runOp(cairo_t* cr, const DrawOp& op, DirectTarget* direct);
  void runDirect(cairo_t* cr, const DrawOp& op);
  void runSubtree(cairo_t* cr, const DrawOp& op);
  void drawInner(cairo_t* cr, const DisplayObject& node, const Matrix& m, unsigned flags,
                 DirectTarget* direct = nullptr);
  void drawMask(cairo_t* cr, const DisplayObject& node, const Matrix& m);
  int filterMargin(const DisplayObject& node) const;

  PassSettings m_s;
  MotionMemory::Motion observe(const DisplayObject& node, const Matrix& m);
  std::uint64_t m_scalingDrawn = 0;  // content drawn while its node scales, so far
  std::uint64_t m_unsettled = 0;     // nodes seen moving or scaling, so far
  std::uint64_t m_drawnPixels = 0, m_resampledPixels = 0, m_hiddenOps = 0;
  bool m_inMask = false;  // emitting a mask's own content, which must be one raster
};

std::uint64_t hashMix(std::uint64_t h, std::uint64_t v);
std::uint64_t hashMatrix(std::uint64_t h, const Matrix& m);

}  // namespace renderdetail
}  // namespace runtime
