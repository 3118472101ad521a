#include "runtime/render/RasterCache.h"

#include <cairo.h>
#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "runtime/display/Bitmap.h"
#include "runtime/display/DisplayObject.h"
#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/display/DrawContext.h"
#include "runtime/display/Shape.h"
#include "runtime/render/DirectTarget.h"
#include "runtime/render/IntRect.h"
#include "runtime/render/SvgShape.h"

namespace runtime {

namespace {

constexpr int kMaxSide = 8192;
constexpr double kMaxPixels = 32.0 * 1024 * 1024;
constexpr double kMinScale = 1e-4;
// Pixel coordinates of a raster's corners stay well inside int.
constexpr double kMaxCoord = 1 << 30;
constexpr int kCoarseSteps = 8;
constexpr std::uint64_t kSweepEvery = 120;
constexpr std::uint64_t kUnusedFrames = 1800;

std::uint64_t g_rasterSerial = 0;

// What identifies a node's drawing. SVG leaves share the drawing of their symbol; other
// content is the node's own, watched so a node freed and replaced at the same address
// never hits the old raster.
struct Identity {
  const void* art = nullptr;
  std::uint64_t version = 0;
  std::shared_ptr<const void> keeper;
  std::weak_ptr<const void> watch;
  bool watched = false;
};

Identity identityOf(const DisplayObject& node, bool withKeeper = false) {
  Identity id;
  if (const void* art = node.sharedDrawing(id.version)) {
    id.art = art;
    if (withKeeper)
      if (const auto* svg = dynamic_cast<const SvgShape*>(&node)) id.keeper = svg->art();
    return id;
  }
  id.art = &node;
  std::weak_ptr<const DisplayObject> w = node.weak_from_this();
  id.watched = !w.expired();
  id.watch = w;
  // A shape's or sprite's drawing changes only with its graphics; anything else is keyed
  // by the node's content revision, which every change of its look raises but its own
  // moves do not (a node off shared ownership too, since revisions never repeat).
  const Graphics* graphics = node.ownGraphics();
  id.version = graphics && id.watched ? graphics->revision() : node.contentRevision();
  // A bitmap's pixels change in place without the node knowing: their revision counts too.
  if (const Bitmap* bitmap = node.asBitmap(); bitmap && bitmap->bitmapData())
    id.version = id.version * 1000003u + bitmap->bitmapData()->revision() * 31u +
                 reinterpret_cast<std::uintptr_t>(bitmap->bitmapData().get());
  return id;
}

}  // namespace

struct RasterCache::Entry {
  ~Entry() {
    if (raster) raster->evicted = true;
  }
  RasterPtr raster;
  std::shared_ptr<const void> keeper;
  std::weak_ptr<const void> watch;
  bool watched = false;
  std::size_t bytes = 0;
};

std::uint64_t Raster::nextSerial() { return ++g_rasterSerial; }

Raster::~Raster() {
  if (m_alpha) pixman_image_unref(m_alpha);
  if (m_pixman) pixman_image_unref(m_pixman);
  if (surface) cairo_surface_destroy(surface);
}

pixman_image_t* Raster::pixman() const {
  if (!m_pixman && surface) m_pixman = renderdetail::wrapImage(surface);
  return m_pixman;
}

pixman_image_t* Raster::pixmanAlpha() const {
  if (!m_alpha && pixman()) {
    m_alpha = pixman_image_create_bits(PIXMAN_a8, width, height, nullptr, 0);
    if (m_alpha) pixman_image_composite32(PIXMAN_OP_SRC, m_pixman, nullptr, m_alpha, 0, 0, 0, 0, 0, 0, width, height);
  }
  return m_alpha;
}

bool Raster::opaqueOver(const IntRect& r) const {
  if (r.empty() || r.x < 0 || r.y < 0 || r.right() > width || r.bottom() > height || !surface ||
      cairo_image_surface_get_format(surface) != CAIRO_FORMAT_ARGB32)
    return false;
  if (m_opaqueRuns.empty()) m_opaqueRuns.assign(static_cast<std::size_t>(height), {-1, -1});
  const unsigned char* data = nullptr;
  for (int v = r.y; v < r.bottom(); ++v) {
    auto& run = m_opaqueRuns[static_cast<std::size_t>(v)];
    if (run.first < 0) {
      if (!data) {
        cairo_surface_flush(surface);
        data = cairo_image_surface_get_data(surface);
      }
      const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(v) *
                                                                          cairo_image_surface_get_stride(surface));
      int u = 0;
      while (u < width && (row[u] >> 24) != 0xFF) ++u;
      run.first = u;
      while (u < width && (row[u] >> 24) == 0xFF) ++u;
      run.second = u;
    }
    if (run.first > r.x || run.second < r.right()) return false;
  }
  return true;
}

int Raster::alphaAt(Point local) const {
  // Compared as doubles first: a point far outside would not fit an int.
  double fu = std::floor(local.x * sx) - x0, fv = std::floor(local.y * sy) - y0;
  if (!(fu >= 0 && fv >= 0 && fu < width && fv < height)) return 0;
  int u = static_cast<int>(fu), v = static_cast<int>(fv);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  int stride = cairo_image_surface_get_stride(surface);
  std::uint32_t px = 0;
  std::memcpy(&px, data + static_cast<std::ptrdiff_t>(v) * stride + u * 4, 4);
  return static_cast<int>(px >> 24);
}

std::size_t RasterCache::KeyHash::operator()(const Key& k) const {
  std::size_t h = std::hash<const void*>()(k.art);
  auto mix = [&h](std::uint64_t v) {
    h ^= std::hash<std::uint64_t>()(v) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
  };
  mix(k.version);
  mix(static_cast<std::uint64_t>(static_cast<std::uint32_t>(k.qx)) << 32 | static_cast<std::uint32_t>(k.qy));
  mix(static_cast<std::uint64_t>(k.steps));
  mix(static_cast<std::uint64_t>(k.tile));
  return h;
}

RasterCache& RasterCache::shared() {
  static RasterCache c;
  return c;
}

RasterCache::RasterCache() = default;
RasterCache::~RasterCache() = default;

namespace {
int stepsFor(double scaledExtent, ScaleSteps steps) {
  if (steps == ScaleSteps::Coarse) return kCoarseSteps;
  // Steps fine enough that the size error of a 1:1 composite stays under half a pixel.
  int n = 16;
  while (n < 4096 && n < scaledExtent * 0.7) n *= 2;
  return n;
}
int stepOf(double s, int n, ScaleSteps steps) {
  double l = std::log2(s) * n;
  return static_cast<int>(steps == ScaleSteps::Coarse ? std::ceil(l - 1e-9) : std::round(l));
}
}  // namespace

double RasterCache::roundScale(double s, double extent, ScaleSteps steps) {
  if (s < kMinScale) return 0;
  int n = stepsFor(extent * s, steps);
  return std::exp2(static_cast<double>(stepOf(s, n, steps)) / n);
}

RasterPtr RasterCache::peek(const DisplayObject& node, double sx, double sy, ScaleSteps steps) {
  return get(node, sx, sy, steps, false);
}

bool RasterCache::keyOf(const DisplayObject& node, double& sx, double& sy, ScaleSteps steps, Key& key) const {
  // A negative scale mirrors the raster (drawn so, it still goes down 1:1).
  const bool mirrorX = sx < 0, mirrorY = sy < 0;
  const double ax = std::abs(sx), ay = std::abs(sy);
  if (!(ax >= kMinScale && ay >= kMinScale) || !std::isfinite(ax) || !std::isfinite(ay)) return false;
  Rect cb = node.contentBounds();
  if (cb.isEmpty()) return false;
  // One step count for both axes, from the larger extent, so a uniform scale stays uniform.
  int n = stepsFor(std::max(cb.width * ax, cb.height * ay), steps);
  Identity id = identityOf(node);
  key = Key{id.art, id.version, stepOf(ax, n, steps), stepOf(ay, n, steps),
            n * 4 + (mirrorX ? 1 : 0) + (mirrorY ? 2 : 0)};
  sx = std::exp2(static_cast<double>(key.qx) / n) * (mirrorX ? -1 : 1);
  sy = std::exp2(static_cast<double>(key.qy) / n) * (mirrorY ? -1 : 1);
  return true;
}

RasterPtr RasterCache::lookup(const Key& key, const DisplayObject& node) {
  auto it = m_entries.find(key);
  if (it == m_entries.end()) return nullptr;
  Entry& e = *it->second;
  bool stale = e.watched && (e.watch.expired() || e.watch.lock().get() != static_cast<const void*>(&node));
  if (!stale) {
    e.raster->lastUse = m_frame;
    ++m_hits;
    return e.raster;
  }
  erase(it);
  return nullptr;
}

RasterPtr RasterCache::store(const Key& key, const DisplayObject& node, RasterPtr r) {
  if (!r) return nullptr;
  m_madePixels += static_cast<std::uint64_t>(r->width) * static_cast<std::uint64_t>(r->height);
  Identity id = identityOf(node, true);
  auto e = std::make_unique<Entry>();
  e->raster = r;
  e->keeper = std::move(id.keeper);
  e->watch = std::move(id.watch);
  e->watched = id.watched;
  r->lastUse = m_frame;
  e->bytes = static_cast<std::size_t>(cairo_image_surface_get_stride(r->surface)) * static_cast<std::size_t>(r->height);
  m_bytes += e->bytes;
  m_entries[key] = std::move(e);
  // Within a frame too: what this frame has not used goes as soon as the budget is passed.
  if (held() > m_budget) evict(m_budget, m_frame);
  return r;
}

RasterPtr RasterCache::getStill(const DisplayObject& node, double sx, double sy) {
  return get(node, sx, sy, ScaleSteps::Fine, true, true);
}

RasterPtr RasterCache::get(const DisplayObject& node, double sx, double sy, ScaleSteps steps, bool orMake, bool still) {
  Key key{};
  if (!keyOf(node, sx, sy, steps, key)) return nullptr;
  if (RasterPtr hit = lookup(key, node)) return hit;
  if (!orMake) return nullptr;
  Box box;
  if (!boxOf(node.contentBounds(), sx, sy, box) || box.w > kMaxSide || box.h > kMaxSide ||
      static_cast<double>(box.w) * box.h > kMaxPixels)
    return nullptr;
  // Still content larger than the tile limit is kept in tiles instead.
  if (steps == ScaleSteps::Fine && static_cast<std::size_t>(box.w) * static_cast<std::size_t>(box.h) > m_tileAbove)
    return nullptr;
  ++m_misses;
  RasterPtr made = store(key, node, make(node, sx, sy, box));
  std::uint64_t cut = 0;
  if (made && still && key.qx == key.qy && node.sharedDrawing(cut)) noteSpread(key, std::abs(sx), node);
  return made;
}

void RasterCache::noteSpread(const Key& key, double scale, const DisplayObject& node) {
  Key base = key;
  base.qx = base.qy = 0;
  base.steps = key.steps & 3;  // mirrored or not
  Spread& s = m_spreads[base];
  if (s.made == 0 || s.node.expired()) s = Spread{node.weak_from_this(), scale, scale, 0, base.steps, 0};
  s.lo = std::min(s.lo, scale);
  s.hi = std::max(s.hi, scale);
  ++s.made;
  s.lastMade = m_frame;
}

void RasterCache::warmSpreads(const std::function<bool()>& done) {
  for (auto it = m_spreads.begin(); it != m_spreads.end();) {
    Spread& s = it->second;
    auto node = s.node.lock();
    // Only drawings made at three scales or more within the last few seconds.
    if (!node || s.lastMade + kUnusedFrames / 8 < m_frame) {
      it = m_spreads.erase(it);
      continue;
    }
    const Rect cb = node->contentBounds();
    for (double scale = s.lo; s.made >= 3 && scale <= s.hi * (1 + 1e-9);) {
      // Step by step as get() rounds scales: each fine step of the range once.
      const int n = stepsFor(std::max(cb.width, cb.height) * scale, ScaleSteps::Fine);
      const int q = stepOf(scale, n, ScaleSteps::Fine);
      scale = std::exp2(static_cast<double>(q + 1) / n);
      Key k = it->first;
      k.qx = k.qy = q;
      k.steps = n * 4 + s.mirror;
      if (m_entries.count(k)) continue;
      if (done()) return;
      const double at = std::exp2(static_cast<double>(q) / n);
      const double sx = (s.mirror & 1) ? -at : at, sy = (s.mirror & 2) ? -at : at;
      Box box;
      if (!boxOf(cb, sx, sy, box) || static_cast<std::size_t>(box.w) * static_cast<std::size_t>(box.h) > m_tileAbove)
        continue;
      store(k, *node, make(*node, sx, sy, box));
    }
    ++it;
  }
}

RasterPtr RasterCache::swatch(const DisplayObject& node, const Matrix& m, int px, int py) {
  Swatch& s = m_swatches[&node];
  if (s.raster && s.revision == node.contentRevision() && s.node.lock().get() == &node) return s.raster;
  auto raster = std::make_shared<Raster>();
  raster->surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
  if (cairo_surface_status(raster->surface) != CAIRO_STATUS_SUCCESS) return nullptr;
  raster->width = raster->height = 1;
  raster->serial = Raster::nextSerial();
  cairo_t* cr = cairo_create(raster->surface);
  cairo_matrix_t cm;
  cairo_matrix_init(&cm, m.a, m.b, m.c, m.d, m.tx - px, m.ty - py);
  cairo_set_matrix(cr, &cm);
  DrawContext ctx(cr, std::sqrt(std::abs(m.a * m.d - m.b * m.c)));
  node.drawContent(ctx);
  cairo_destroy(cr);
  cairo_surface_flush(raster->surface);
  if (pixman_image_t* image = raster->pixman()) pixman_image_set_repeat(image, PIXMAN_REPEAT_NORMAL);
  s = {node.weak_from_this(), node.contentRevision(), raster};
  return raster;
}

RasterPtr RasterCache::turned(const DisplayObject& node, const Matrix& linear, bool orMake) {
  constexpr double kUnit = 65536;  // the transform is told apart to 1/65536
  // Kept: 4/3 of a frame's worth of pixels at most (the turns of the next frame or two of
  // every turning node, two turns of a sunburst over most of the stage among them), the
  // oldest going first.
  const std::size_t keptBytes = m_tileAbove * 2 / 3 * 4;
  auto q = [](double v) { return static_cast<std::int32_t>(std::lround(std::clamp(v, -1e4, 1e4) * kUnit)); };
  const Rect cb = node.contentBounds();
  if (cb.isEmpty()) return nullptr;
  Identity id = identityOf(node);
  const Key key{id.art,      id.version,
                q(linear.a), q(linear.b),
                -1,          static_cast<std::int64_t>(q(linear.c)) << 32 | static_cast<std::uint32_t>(q(linear.d))};
  for (auto& [k, r] : m_turned) {
    if (k == key && (!id.watched || id.watch.lock().get() == static_cast<const void*>(&node))) return r;
  }
  if (!orMake) return nullptr;
  const Matrix m{linear.a, linear.b, linear.c, linear.d, 0, 0};
  const IntRect at = IntRect::covering(m.apply(cb)).grown(1);
  if (at.empty() || static_cast<std::size_t>(at.w) * static_cast<std::size_t>(at.h) > m_tileAbove / 3) return nullptr;
  RasterPtr raster = drawRaster(node, {at.x, at.y, at.w, at.h}, m, 1, 1, std::sqrt(std::abs(m.a * m.d - m.b * m.c)));
  if (!raster) return nullptr;
  m_madePixels += static_cast<std::uint64_t>(at.area());
  m_turnedBytes += static_cast<std::size_t>(at.area()) * 4;
  m_turned.emplace_back(key, raster);
  while (m_turnedBytes > keptBytes && m_turned.size() > 1) {
    m_turnedBytes -= static_cast<std::size_t>(m_turned.front().second->width) * m_turned.front().second->height * 4;
    m_turned.erase(m_turned.begin());
  }
  // Within the one budget: what older screens left in the cache goes first.
  if (held() > m_budget) evict(m_budget, m_frame);
  return raster;
}

bool RasterCache::tiled(const DisplayObject& node, double sx, double sy, Tiles& tiles) const {
  Key key{};
  Box box;
  if (!keyOf(node, sx, sy, ScaleSteps::Fine, key) || !boxOf(node.contentBounds(), sx, sy, box)) return false;
  // Beyond a few frames' worth (a cover over everything), the tiles round the frame would
  // hold more than the frame itself: such content keeps the part shown instead.
  const std::size_t area = static_cast<std::size_t>(box.w) * static_cast<std::size_t>(box.h);
  if (area <= m_tileAbove || area > kTiledFrames / 2 * m_tileAbove) return false;
  tiles = {sx, sy, box.x0, box.y0, box.w, box.h};
  return true;
}

bool RasterCache::boxOf(const DisplayObject& node, double sx, double sy, Tiles& tiles) const {
  Key key{};
  Box box;
  if (!keyOf(node, sx, sy, ScaleSteps::Fine, key) || !boxOf(node.contentBounds(), sx, sy, box)) return false;
  tiles = {sx, sy, box.x0, box.y0, box.w, box.h};
  return true;
}

RasterPtr RasterCache::part(const DisplayObject& node, const Tiles& tiles, const IntRect& part) {
  double sx = tiles.sx, sy = tiles.sy;
  Key key{};
  if (part.empty() || part.x < 0 || part.y < 0 || part.right() > tiles.width || part.bottom() > tiles.height ||
      part.right() > 0x7FFF || part.bottom() > 0x7FFF || !keyOf(node, sx, sy, ScaleSteps::Fine, key))
    return nullptr;
  // Apart from the whole raster (-1) and tiles (not negative): the top bit set.
  const auto field = [](int v, int shift) { return static_cast<std::int64_t>(v) << shift; };
  key.tile = INT64_MIN | field(part.x, 48) | field(part.y, 32) | field(part.w, 16) | part.h;
  if (RasterPtr hit = lookup(key, node)) return hit;
  ++m_misses;
  const Box at{tiles.x0 + part.x, tiles.y0 + part.y, part.w, part.h};
  // Copied from the whole raster, made for it if need be, then left to age out of the
  // cache: drawn alone, the part's antialiased edges would come out a little different.
  RasterPtr whole = get(node, tiles.sx, tiles.sy, ScaleSteps::Fine, true);
  if (!whole || whole->x0 != tiles.x0 || whole->y0 != tiles.y0 || whole->width != tiles.width ||
      whole->height != tiles.height || !whole->pixman())
    return nullptr;
  auto r = blank(at, sx, sy);
  if (!r) return nullptr;
  pixman_image_composite32(PIXMAN_OP_SRC, whole->pixman(), nullptr, r->pixman(), part.x, part.y, 0, 0, 0, 0, at.w,
                           at.h);
  cairo_surface_mark_dirty(r->surface);
  return store(key, node, std::move(r));
}

RasterPtr RasterCache::tile(const DisplayObject& node, const Tiles& tiles, int column, int row) {
  double sx = tiles.sx, sy = tiles.sy;
  Key key{};
  if (column < 0 || row < 0 || column >= tiles.columns() || row >= tiles.rows() ||
      !keyOf(node, sx, sy, ScaleSteps::Fine, key))
    return nullptr;
  key.tile = static_cast<std::int64_t>(column) << 32 | row;
  if (RasterPtr hit = lookup(key, node)) return hit;
  ++m_misses;
  const Box part{tiles.x0 + column * kTile, tiles.y0 + row * kTile, std::min(kTile, tiles.width - column * kTile),
                 std::min(kTile, tiles.height - row * kTile)};
  return store(key, node, make(node, sx, sy, part));
}

bool RasterCache::boxOf(const Rect& cb, double sx, double sy, Box& box) {
  // One pixel of room on each side for antialiased edges; a mirrored raster spans the
  // bounds' ends swapped. The pixel box is measured as doubles and refused before anything
  // becomes an int: at an extreme scale it would not fit one.
  const double l = std::min(cb.x * sx, cb.right() * sx), r = std::max(cb.x * sx, cb.right() * sx);
  const double t = std::min(cb.y * sy, cb.bottom() * sy), b = std::max(cb.y * sy, cb.bottom() * sy);
  double fx0 = std::floor(l) - 1, fy0 = std::floor(t) - 1;
  double fx1 = std::ceil(r) + 1, fy1 = std::ceil(b) + 1;
  if (!(fx1 > fx0 && fy1 > fy0)) return false;
  if (!(std::abs(fx0) < kMaxCoord && std::abs(fy0) < kMaxCoord && std::abs(fx1) < kMaxCoord &&
        std::abs(fy1) < kMaxCoord))
    return false;
  box = {static_cast<int>(fx0), static_cast<int>(fy0), static_cast<int>(fx1 - fx0), static_cast<int>(fy1 - fy0)};
  return true;
}

std::shared_ptr<Raster> RasterCache::blank(const Box& box, double sx, double sy) {
  auto raster = std::make_shared<Raster>();
  raster->surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, box.w, box.h);
  if (cairo_surface_status(raster->surface) != CAIRO_STATUS_SUCCESS) return nullptr;
  raster->x0 = box.x0;
  raster->y0 = box.y0;
  raster->width = box.w;
  raster->height = box.h;
  raster->sx = sx;
  raster->sy = sy;
  raster->serial = Raster::nextSerial();
  return raster;
}

RasterPtr RasterCache::make(const DisplayObject& node, double sx, double sy, const Box& box) {
  return drawRaster(node, box, Matrix::scaling(sx, sy), sx, sy, std::max(std::abs(sx), std::abs(sy)));
}

RasterPtr RasterCache::drawRaster(const DisplayObject& node, const Box& box, const Matrix& linear, double sx, double sy,
                                  double detail) {
  auto raster = blank(box, sx, sy);
  if (!raster) return nullptr;
  cairo_t* cr = cairo_create(raster->surface);
  cairo_matrix_t cm;
  cairo_matrix_init(&cm, linear.a, linear.b, linear.c, linear.d, -box.x0, -box.y0);
  cairo_set_matrix(cr, &cm);
  DrawContext ctx(cr, detail);
  node.drawContent(ctx);
  cairo_destroy(cr);
  cairo_surface_flush(raster->surface);
  return raster;
}

void RasterCache::endFrame() {
  ++m_frame;
  if (m_frame % kSweepEvery == 0) {
    std::erase_if(m_swatches, [](const auto& entry) { return entry.second.node.expired(); });
    // Rasters of freed nodes, and of art not shown for a long while (an old version
    // of a reloaded drawing), go even under budget.
    for (auto it = m_entries.begin(); it != m_entries.end();) {
      const Entry& e = *it->second;
      if ((e.watched && e.watch.expired()) || e.raster->lastUse + kUnusedFrames < m_frame) {
        it = erase(it);
      } else {
        ++it;
      }
    }
  }
  if (held() <= m_budget) return;
  // Down to three quarters, so eviction does not run every frame; rasters the frame just
  // drawn used go only while the budget itself is still passed (they are made again if
  // needed, and the budget holds).
  evict(m_budget / 4 * 3, m_frame - 1);
  evict(m_budget, m_frame + 1);
}

void RasterCache::evict(std::size_t target, std::uint64_t usedBefore) {
  if (held() <= target) return;
  std::vector<std::pair<std::uint64_t, Key>> order;
  order.reserve(m_entries.size());
  for (auto& [k, e] : m_entries)
    if (e->raster->lastUse < usedBefore) order.emplace_back(e->raster->lastUse, k);
  std::sort(order.begin(), order.end(), [](auto& a, auto& b) { return a.first < b.first; });
  for (auto& [use, k] : order) {
    if (held() <= target) break;
    erase(m_entries.find(k));
  }
}

RasterCache::Entries::iterator RasterCache::erase(Entries::iterator it) {
  m_bytes -= it->second->bytes;
  ++m_letGo;
  return m_entries.erase(it);
}

void RasterCache::fitBudgetToFrame(long long pixels) {
  const double bytes = kFramesOfRasters * 4.0 * static_cast<double>(std::max(0LL, pixels));
  m_budget = static_cast<std::size_t>(std::clamp(bytes, 24.0 * (1 << 20), 256.0 * (1 << 20)));
  m_tileAbove = static_cast<std::size_t>(std::max(1LL << 18, 2 * pixels));
}

void RasterCache::clear() {
  m_letGo += m_entries.size();
  m_entries.clear();
  m_swatches.clear();
  m_turned.clear();
  m_turnedBytes = 0;
  m_bytes = 0;
}

RasterCache::Stats RasterCache::stats() const {
  return {m_entries.size(), held(), m_hits, m_misses, m_madePixels, m_letGo};
}

}  // namespace runtime
