#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "runtime/geom/Geom.h"
#include "runtime/render/IntRect.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace runtime {

class BitmapData;
class DisplayObject;
class RasterCache;

struct RenderOptions {
  bool useCache = true;                   // composite cached rasters of drawn content
  bool snap = true;                       // still nodes at whole device pixels
  bool partial = true;                    // frames redraw only the regions that changed
  std::uint32_t background = 0xFFFFFFFF;  // ARGB under the stage
};

// Draws display trees with cairo. Content (SVG leaves, vector shapes, text) is drawn
// once into rasters at the needed scale and then composited; a frame renderer keeps its
// image between frames and redraws only what changed.
class Renderer {
 public:
  explicit Renderer(RenderOptions options = {}, RasterCache* cache = nullptr);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Draws `root` and its children into cr, `toDevice` mapping the root's local units
  // onto cr's current user space. The root's own transform, alpha, visibility and mask
  // are left out (its filters apply). Nodes count as still (snapped).
  void draw(cairo_t* cr, const DisplayObject& root, const Matrix& toDevice, bool smoothing = true);

  // One frame: the tree as seen from its root (a stage: stage units), `scale` device
  // pixels per unit, into this renderer's image of width × height units × scale.
  // Returns the regions redrawn (empty when nothing changed).
  const std::vector<IntRect>& renderFrame(const DisplayObject& root, double scale, double width = 1024,
                                          double height = 680);
  // A node placed from outside its tree (by a tween), with its own transform at each of
  // the coming frames.
  struct Planned {
    std::shared_ptr<const DisplayObject> node;
    std::vector<Matrix> transforms;  // at the next frame, the one after, ...
  };
  // For a frame's spare time, after it is shown: rasterises what playing timelines and
  // `planned` placements will show over the next `frames` frames at this renderer's
  // scale, so those frames find it cached. Stops once `budgetMs` is spent; returns the
  // milliseconds spent.
  double prepareAhead(const DisplayObject& root, int frames = 2, double budgetMs = 6,
                      const std::vector<Planned>& planned = {});
  // The regions the last frame redrew (empty when nothing changed).
  const std::vector<IntRect>& lastDamage() const { return m_damage; }
  // The frame image (premultiplied ARGB32), null before the first frame.
  cairo_surface_t* frame() const { return m_frame; }
  // Frames are drawn into `target` (an ARGB32 image kept alive by the caller until it
  // sets another: a window's own pixels) whenever it has the frame's size, rather than
  // into an image of the renderer's own; null: into its own. A new target is drawn whole.
  void setTarget(cairo_surface_t* target);
  // Forgets the previous frame: the next one is drawn whole.
  void invalidateAll() { m_full = true; }

  struct FrameStats {
    std::size_t ops = 0;         // drawing steps in the frame
    std::size_t damaged = 0;     // rectangles redrawn
    double damagedFraction = 0;  // of the frame's area
    // Pixels drawn from vector content or drawn offscreen this frame (rasters, subtree
    // pictures, parts of large content, content drawn directly), and pixels composited
    // through a resampling filter: what a frame costs beyond 1:1 composites.
    std::uint64_t madePixels = 0, resampledPixels = 0;
    std::uint64_t hiddenOps = 0;  // steps not run: under an opaque picture wherever they touch
  };
  const FrameStats& lastStats() const { return m_stats; }
  const RenderOptions& options() const { return m_options; }
  void setOptions(const RenderOptions& o) {
    m_options = o;
    m_full = true;
  }

 private:
  struct State;
  void ensureFrame(int w, int h);
  RenderOptions m_options;
  RasterCache* m_cache;
  cairo_surface_t* m_frame = nullptr;   // a reference of its own, to m_target or to an image of its own
  cairo_surface_t* m_target = nullptr;  // the caller's
  bool m_full = true;
  double m_lastScale = 0;
  // What the last collected frame stood on: with the same tree (its revision, every
  // bitmap's pixels) and nothing settling, the next frame is the same and is not collected.
  const DisplayObject* m_lastRoot = nullptr;
  std::uint64_t m_lastRevision = 0, m_lastBitmaps = 0;
  bool m_lastSettled = false;
  std::vector<IntRect> m_damage;
  FrameStats m_stats;
  std::unique_ptr<State> m_state;
};

// Draws a stage (or any node as placed on its stage) at `scale` into a new image of the
// stage's size × scale; the caller owns the surface.
cairo_surface_t* renderToImage(const DisplayObject& root, double scale, std::uint32_t background = 0xFFFFFFFF);
// Pixels of `kept` that differ from a whole fresh drawing of `root` at `scale` by more
// than 2 in a channel (the rounding of drawing in clipped pieces): what a frame renderer
// that redraws only changed regions may have left stale.
long stalePixels(cairo_surface_t* kept, const DisplayObject& root, double scale);
// The same, written as a PNG file. False (with a trace line) when writing fails.
bool writePng(const DisplayObject& root, const std::string& path, double scale = 1.0);
// Draws a node and its children into a bitmap; `m` maps the node's local units to the
// bitmap's pixels (e.g. a translation to shift the capture).
void drawToBitmap(BitmapData& target, const DisplayObject& source, const Matrix& m = {}, bool smoothing = true);

}  // namespace runtime
