#include "runtime/render/DrawPass.h"

#include <cairo.h>

#include <cmath>
#include <cstring>
#include <optional>

#include "runtime/display/Bitmap.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/display/DrawContext.h"
#include "runtime/display/Graphics.h"
#include "runtime/filters/Filter.h"

namespace runtime::renderdetail {

namespace {

constexpr double kEps = 1e-9;
constexpr double kOpaque = 0.999;

cairo_matrix_t toCairo(const Matrix& m) {
  cairo_matrix_t c;
  cairo_matrix_init(&c, m.a, m.b, m.c, m.d, m.tx, m.ty);
  return c;
}

bool axisAligned(const Matrix& m) { return std::abs(m.b) < kEps && std::abs(m.c) < kEps; }

double det(const Matrix& m) { return m.a * m.d - m.b * m.c; }

// A step composites a raster the cache has let go (pictures are not the cache's).
bool holdsEvicted(const DrawOp& op) {
  return (op.raster && !op.picture && op.raster->evicted) || (op.mask && op.mask->evicted);
}

// The node's mask placed in device pixels, `m` placing the node; none when the node is
// scaled to nothing (no point of it can show).
std::optional<Matrix> maskToDevice(const DisplayObject& node, const Matrix& m) {
  Matrix nodeToRoot = node.concatenatedMatrix();
  if (std::abs(det(nodeToRoot)) <= kEps) return std::nullopt;
  return node.maskToRoot().concat(nodeToRoot.inverted()).concat(m);
}

bool isWhole(double v) { return std::abs(v - std::round(v)) < 1e-6; }

std::uint64_t bits(double v) {
  std::uint64_t b = 0;
  std::memcpy(&b, &v, sizeof b);
  return b;
}

}  // namespace

std::uint64_t hashMix(std::uint64_t h, std::uint64_t v) {
  h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
  return h * 0xff51afd7ed558ccdULL;
}

std::uint64_t hashMatrix(std::uint64_t h, const Matrix& m) {
  for (double v : {m.a, m.b, m.c, m.d, m.tx, m.ty}) h = hashMix(h, bits(v));
  return h;
}

// --- MotionMemory ---------------------------------------------------------------------

MotionMemory::Motion MotionMemory::observe(const DisplayObject* node, const Matrix& m) {
  auto [it, fresh] = m_states.try_emplace(node);
  State& s = it->second;
  if (!fresh && s.seen != m_frame) {
    if (m.tx != s.m.tx || m.ty != s.m.ty) s.moved = m_frame;
    if (m.a != s.m.a || m.b != s.m.b || m.c != s.m.c || m.d != s.m.d) s.scaled = m_frame;
    s.hasBefore2 = s.hasBefore && s.seen + 1 == m_frame;
    s.before2 = s.before;
    s.before = s.m;
    s.hasBefore = s.seen + 1 == m_frame;
  } else if (fresh) {
    s.hasBefore = s.hasBefore2 = false;
  }
  s.m = m;
  s.seen = m_frame;
  // A change this frame or the one before counts as motion, so a node moving every
  // frame never snaps back and forth.
  Motion mo{s.moved && m_frame - s.moved <= 1, s.scaled && m_frame - s.scaled <= 1, std::nullopt, std::nullopt};
  if (s.hasBefore) mo.before = s.before;
  if (s.hasBefore2) mo.before2 = s.before2;
  return mo;
}

void MotionMemory::endFrame() {
  ++m_frame;
  if (m_frame % 64 != 0) return;
  for (auto it = m_states.begin(); it != m_states.end();) {
    if (it->second.seen + 64 < m_frame) it = m_states.erase(it);
    else ++it;
  }
}

void WalkMemory::endFrame() {
  ++m_frame;
  if (m_frame % 64 != 0) return;
  for (auto it = m_memos.begin(); it != m_memos.end();) {
    if (it->second.seen + 64 < m_frame) it = m_memos.erase(it);
    else ++it;
  }
}

void WalkMemory::letGoOfEvicted() {
  for (auto& [node, memo] : m_memos) {
    if (std::any_of(memo.ops.begin(), memo.ops.end(), holdsEvicted)) {
      memo.ops = {};
      memo.ready = false;
    }
  }
}

// --- collecting -----------------------------------------------------------------------

MotionMemory::Motion DrawPass::observe(const DisplayObject& node, const Matrix& m) {
  if (!m_s.motion) return {};
  const MotionMemory::Motion mo = m_s.motion->observe(&node, m);
  if (mo.moving || mo.scaling) ++m_unsettled;
  return mo;
}

void DrawPass::collect(const DisplayObject& root, const Matrix& toDevice, unsigned rootFlags,
                       std::vector<DrawOp>& out) {
  walk(root, toDevice, 1.0, rootFlags, out);
}

void DrawPass::walk(const DisplayObject& node, const Matrix& m, double alpha, unsigned flags,
                    std::vector<DrawOp>& out) {
  if (!(flags & kIgnoreVisible) && (!node.visible() || node.isMask())) return;
  double a = (flags & kIgnoreAlpha) ? alpha : alpha * node.alpha();
  if (a <= 0) return;
  // Scaled to nothing (a bar's fill at zero), nothing of the node or its children can
  // show: cairo would refuse the matrix.
  if (double d = det(m); d == 0 || !std::isfinite(d)) return;
  const DisplayObjectContainer* container = node.asContainer();
  bool filtered = !(flags & kNoFilters) && !node.filters().empty();
  bool masked = !(flags & kNoMask) && node.mask() != nullptr;
  bool group = false;
  if (!(flags & kNoGroup) && a < kOpaque && container) {
    // Translucent with more than one thing to draw: the parts must not show through
    // each other, so they are drawn together and faded as one.
    int parts = node.contentBounds().isEmpty() ? 0 : 1;
    for (auto& c : *container->children()) {
      if (c->visible() && !c->isMask() && ++parts > 1) break;
    }
    group = parts > 1;
  }
  if (masked && !filtered && !group && emitMaskedComposites(node, m, a, out)) return;
  if (filtered || masked || group) {
    emitSubtree(node, m, a, flags, out);
    return;
  }
  if (!container || !m_s.walks) {
    walkInside(node, container, m, a, out);
    return;
  }
  WalkMemory::Memo& memo = m_s.walks->of(&node);
  const bool same = memo.revision == node.revision() && memo.m == m && memo.alpha == a && memo.flags == flags &&
                    memo.viewport == m_s.viewport && memo.bitmaps == BitmapData::changeClock();
  if (same && memo.ready && reuse(memo, out)) return;
  const std::size_t begin = out.size();
  const std::uint64_t unsettled = m_unsettled;
  walkInside(node, container, m, a, out);
  // Unchanged since the frame before and still throughout: kept for the frames after.
  memo.ready = same && m_unsettled == unsettled;
  memo.ops.clear();
  if (memo.ready) memo.ops.assign(out.begin() + static_cast<std::ptrdiff_t>(begin), out.end());
  memo.revision = node.revision();
  memo.m = m;
  memo.alpha = a;
  memo.flags = flags;
  memo.viewport = m_s.viewport;
  memo.bitmaps = BitmapData::changeClock();
}

void DrawPass::walkInside(const DisplayObject& node, const DisplayObjectContainer* container, const Matrix& m,
                          double alpha, std::vector<DrawOp>& out) {
  emitContent(node, m, alpha, out);
  if (!container) return;
  for (auto& c : *container->children()) walk(*c, c->transform().concat(m), alpha, 0, out);
}

bool DrawPass::reuse(const WalkMemory::Memo& memo, std::vector<DrawOp>& out) {
  // A raster the cache has let go is let go here too: the container is walked again.
  if (std::any_of(memo.ops.begin(), memo.ops.end(), holdsEvicted)) return false;
  for (const DrawOp& op : memo.ops) {
    if (op.raster && !op.picture && m_s.cache) m_s.cache->touch(*op.raster);
    if (op.mask && m_s.cache) m_s.cache->touch(*op.mask);
    if (op.picture) {
      if (m_s.subtrees) m_s.subtrees->keep(*op.node);
      if (m_s.pieces) m_s.pieces->keep(*op.node);
    }
    out.push_back(op);
  }
  return true;
}

bool DrawPass::emitMaskedComposites(const DisplayObject& node, const Matrix& m, double alpha,
                                    std::vector<DrawOp>& out) {
  if (!m_s.useCache || !m_s.cache || alpha < kOpaque) return false;
  const DisplayObject& mk = *node.mask();
  // A mask of one drawing of its own, standing still: its raster at whole pixels, as a
  // mask is drawn.
  if (!mk.filters().empty() || mk.mask() || (mk.asContainer() && mk.asContainer()->numChildren() > 0)) return false;
  std::optional<Matrix> at = maskToDevice(node, m);
  if (!at || !axisAligned(*at) || observe(mk, *at).scaling) return false;
  std::vector<DrawOp> mask;
  m_inMask = true;
  emitContent(mk, *at, 1.0, mask);
  m_inMask = false;
  if (mask.size() != 1 || mask[0].kind != DrawOp::Kind::Raster || !mask[0].aligned) return false;
  const DrawOp& mo = mask[0];
  std::vector<DrawOp> content;
  emitContent(node, m, alpha, content);
  if (const auto* c = node.asContainer())
    for (auto& child : *c->children()) walk(*child, child->transform().concat(m), alpha, 0, content);
  for (std::size_t i = 0; i < content.size(); ++i) {
    const DrawOp& op = content[i];
    if ((op.kind != DrawOp::Kind::Raster && op.kind != DrawOp::Kind::Surface) || !op.aligned || op.mask ||
        op.alpha < kOpaque)
      return false;
    for (std::size_t j = 0; j < i; ++j)
      if (content[j].rect.intersects(op.rect)) return false;
  }
  const IntRect shown{mo.ix, mo.iy, mo.raster->width, mo.raster->height};
  for (DrawOp& op : content) {
    op.rect = op.rect.intersected(shown);
    if (op.rect.empty()) continue;
    op.mask = mo.raster;
    op.mx = mo.ix;
    op.my = mo.iy;
    op.sig = hashMix(hashMix(op.sig, mo.sig), 13);
    out.push_back(std::move(op));
  }
  return true;
}

void DrawPass::emitContent(const DisplayObject& node, const Matrix& m, double alpha, std::vector<DrawOp>& out) {
  if (emitBitmap(node, m, alpha, out)) return;
  // Vector drawing that leaves every pixel as it is (a transparent shield over the whole
  // stage, there for its taps): nothing to rasterise or composite.
  if (const Graphics* g = node.ownGraphics(); g && g->drawsNothing()) return;
  if (emitSolid(node, m, alpha, out)) return;
  Rect cb = node.contentBounds();
  if (cb.isEmpty()) return;
  IntRect devRect = IntRect::covering(m.apply(cb)).grown(1).intersected(m_s.viewport);
  if (devRect.empty()) return;
  MotionMemory::Motion mo = observe(node, m);
  if (mo.scaling) ++m_scalingDrawn;

  DrawOp op;
  op.node = &node;
  op.alpha = alpha;
  RasterPtr r;
  bool fine = axisAligned(m) && !mo.scaling;
  if (m_s.useCache && m_s.cache && !fine && axisAligned(m)) {
    // Scaling, but drawn ahead at this very scale (a timeline's next frames): 1:1.
    r = m_s.cache->peek(node, m.a, m.d, ScaleSteps::Fine);
    fine = r != nullptr;
  }
  if (m_s.useCache && m_s.cache && !r && !axisAligned(m) && (mo.scaling || mo.moving)) {
    // Turned content moving only (an item dragged along): drawn once at its turn, put down
    // at whole pixels as any translating raster. Turning: drawn ahead at this very turn (a
    // timeline's next frames), if it was. At rest it is drawn as any turned content is.
    if (RasterPtr t = m_s.cache->turned(node, m, !mo.scaling)) {
      pushPicture(node, t, static_cast<int>(std::lround(m.tx + t->x0)), static_cast<int>(std::lround(m.ty + t->y0)),
                  alpha, out);
      if (!out.empty() && out.back().node == &node) out.back().picture = false;
      return;
    }
  }
  if (mo.scaling && axisAligned(m)) noteScaling(node, m, mo);
  if (fine && !r && !mo.scaling && m_s.motion && m_s.useCache && m_s.cache && emitWide(node, m, alpha, mo.moving, out))
    return;
  if (m_s.useCache && m_s.cache && !r) {
    if (fine) r = mo.scaling ? m_s.cache->get(node, m.a, m.d, ScaleSteps::Fine) : m_s.cache->getStill(node, m.a, m.d);
    else r = m_s.cache->get(node, std::hypot(m.a, m.b), std::hypot(m.c, m.d), ScaleSteps::Coarse);
  }
  if (!r && fine && m_s.useCache && m_s.cache && emitTiles(node, m, alpha, out)) return;
  if (!r && m_s.useCache && m_s.pieces && emitContentPiece(node, m, alpha, devRect, out)) return;
  if (!r) {
    op.kind = DrawOp::Kind::Direct;
    op.m = m;
    op.rect = devRect;
    op.sig = hashMix(hashMatrix(hashMix(node.revision(), bits(alpha)), m), 3);
    out.push_back(std::move(op));
    return;
  }
  op.kind = DrawOp::Kind::Raster;
  if (fine) {
    // 1:1 with the fine raster (its scale is within half a pixel of the wanted one; a
    // negative scale has it drawn mirrored).
    op.m = {1, 0, 0, 1, m.tx + r->x0, m.ty + r->y0};
    // A raster that only translates goes down at whole pixels even while it moves: a
    // fractional composite would resample every pixel of it.
    if (m_s.snap || (isWhole(op.m.tx) && isWhole(op.m.ty))) {
      op.m.tx = std::round(op.m.tx);
      op.m.ty = std::round(op.m.ty);
      op.filter = CAIRO_FILTER_NEAREST;
      op.aligned = true;
    } else {
      op.filter = CAIRO_FILTER_BILINEAR;
    }
  } else {
    op.m = Matrix{1 / r->sx, 0, 0, 1 / r->sy, r->x0 / r->sx, r->y0 / r->sy}.concat(m);
    op.filter = CAIRO_FILTER_BILINEAR;
  }
  op.ix = static_cast<int>(op.m.tx);
  op.iy = static_cast<int>(op.m.ty);
  op.rect = IntRect::covering(op.m.apply(Rect{0, 0, double(r->width), double(r->height)})).intersected(m_s.viewport);
  if (op.rect.empty()) return;
  op.sig = hashMix(hashMatrix(hashMix(r->serial, bits(alpha)), op.m), static_cast<std::uint64_t>(op.filter));
  op.raster = std::move(r);
  out.push_back(std::move(op));
}

void DrawPass::noteScaling(const DisplayObject& node, const Matrix& m, const MotionMemory::Motion& mo) {
  if (!m_s.scalingAhead || !m_s.useCache || !m_s.cache) return;
  auto& ahead = *m_s.scalingAhead;
  // Where it stands now (a spring settling comes back within half a pixel of it), and
  // where its pace of the last frame takes it next (a bar filling steadily).
  ahead.push_back({node.weak_from_this(), m.a, m.d});
  if (mo.before && axisAligned(*mo.before)) {
    const double nx = 2 * m.a - mo.before->a, ny = 2 * m.d - mo.before->d;
    // Not through zero: a scale changing sign is a flip, not a pace.
    if (nx * m.a > 0 && ny * m.d > 0) ahead.push_back({node.weak_from_this(), nx, ny});
    // Gathering pace (a spring let go): where its pace and the change of it lead.
    if (mo.before2 && axisAligned(*mo.before2)) {
      const double qx = 3 * m.a - 3 * mo.before->a + mo.before2->a, qy = 3 * m.d - 3 * mo.before->d + mo.before2->d;
      if (qx * m.a > 0 && qy * m.d > 0) ahead.push_back({node.weak_from_this(), qx, qy});
    }
  }
}

bool DrawPass::emitSolid(const DisplayObject& node, const Matrix& m, double alpha, std::vector<DrawOp>& out) {
  if (!m_s.useCache || !m_s.cache || m_inMask || !axisAligned(m)) return false;
  const Graphics* g = node.ownGraphics();
  const std::optional<Rect> local = g ? g->solidRect() : std::nullopt;
  if (!local) return false;
  // Only content too large for a raster or its tiles (a cover over everything), which
  // would be drawn where it stands into a piece the size of the frame.
  const std::size_t tiledUpTo = RasterCache::kTiledFrames / 2 * m_s.cache->tileAbove();
  if (local->width * std::abs(m.a) * local->height * std::abs(m.d) <= static_cast<double>(tiledUpTo)) return false;
  const Rect d = m.apply(*local);
  const IntRect& v = m_s.viewport;
  // An edge on a whole pixel, or outside the viewport: no pixel shown is partly covered.
  auto edge = [](double e, int lo, int hi, bool low) -> std::optional<int> {
    if (isWhole(e)) return static_cast<int>(std::lround(e));
    if (e <= lo || e >= hi) return static_cast<int>(low ? std::floor(e) : std::ceil(e));
    return std::nullopt;
  };
  const auto x0 = edge(d.x, v.x, v.right(), true), x1 = edge(d.right(), v.x, v.right(), false);
  const auto y0 = edge(d.y, v.y, v.bottom(), true), y1 = edge(d.bottom(), v.y, v.bottom(), false);
  if (!x0 || !x1 || !y0 || !y1 || std::abs(*x1 - *x0) > (1 << 20) || std::abs(*y1 - *y0) > (1 << 20)) return false;
  const IntRect shown = IntRect{*x0, *y0, *x1 - *x0, *y1 - *y0}.intersected(v);
  observe(node, m);
  if (shown.empty()) return true;
  RasterPtr swatch = m_s.cache->swatch(node, m, shown.x, shown.y);
  if (!swatch) return false;
  const std::size_t before = out.size();
  pushPicture(node, std::move(swatch), shown.x, shown.y, alpha, out);
  if (out.size() == before) return true;
  DrawOp& op = out.back();
  op.fill = true;
  op.picture = false;  // kept by the cache
  op.rect = shown;
  op.sig = hashMix(op.sig, static_cast<std::uint64_t>(shown.w) << 32 ^ static_cast<std::uint32_t>(shown.h));
  return true;
}

bool DrawPass::emitWide(const DisplayObject& node, const Matrix& m, double alpha, bool moving,
                        std::vector<DrawOp>& out) {
  // Rows left out by at least this many pixels break the composite's sequential reading.
  constexpr int kGap = 64;
  constexpr long long kLeastArea = 1 << 16;
  // Moving, the raster goes down in columns this wide, each a raster of its own.
  constexpr int kColumn = 256;
  RasterCache::Tiles box;
  if (!m_s.cache->boxOf(node, m.a, m.d, box) ||
      static_cast<std::size_t>(box.width) * static_cast<std::size_t>(box.height) > m_s.cache->tileAbove())
    return false;
  // Where the whole raster would go down (snapped as in emitContent).
  const double bx = m.tx + box.x0, by = m.ty + box.y0;
  if (!m_s.snap && (!isWhole(bx) || !isWhole(by))) return false;
  const IntRect whole{static_cast<int>(std::round(bx)), static_cast<int>(std::round(by)), box.width, box.height};
  const IntRect shown = whole.intersected(m_s.viewport);
  if (shown.empty() || whole.w - shown.w < kGap || shown.area() < kLeastArea) return false;
  const std::size_t before = out.size();
  auto put = [&](const IntRect& part, std::uint32_t index) {
    RasterPtr raster = m_s.cache->part(node, box, {part.x - whole.x, part.y - whole.y, part.w, part.h});
    if (!raster) return false;
    pushPicture(node, std::move(raster), part.x, part.y, alpha, out);
    if (out.size() > before && out.back().node == &node) {
      out.back().part = index;
      out.back().picture = false;  // a raster of the cache
    }
    return true;
  };
  bool made = true;
  if (!moving) {
    // At rest: the part shown, as one raster.
    made = put(shown, 0);
  } else {
    // Moving: the columns it shows, kept while it moves on.
    const int c0 = (shown.x - whole.x) / kColumn, c1 = (shown.right() - 1 - whole.x) / kColumn;
    for (int c = c0; c <= c1 && made; ++c)
      made = put({whole.x + c * kColumn, whole.y, std::min(kColumn, whole.w - c * kColumn), whole.h},
                 static_cast<std::uint32_t>(c + 1));
  }
  if (!made) out.resize(before);
  return made;
}

bool DrawPass::emitTiles(const DisplayObject& node, const Matrix& m, double alpha, std::vector<DrawOp>& out) {
  RasterCache::Tiles tiles;
  if (!m_s.cache->tiled(node, m.a, m.d, tiles)) return false;
  // The whole box goes down where one raster of it would: every tile at whole pixels
  // from the same rounded corner, so the tiles meet without a seam.
  double bx = m.tx + tiles.x0, by = m.ty + tiles.y0;
  if (!m_s.snap && (!isWhole(bx) || !isWhole(by))) return false;
  const IntRect box =
      IntRect::covering(Rect{std::round(bx), std::round(by), double(tiles.width), double(tiles.height)});
  const IntRect shown = box.intersected(m_s.viewport);
  if (shown.empty()) return true;
  const int c0 = (shown.x - box.x) / RasterCache::kTile, c1 = (shown.right() - 1 - box.x) / RasterCache::kTile;
  const int r0 = (shown.y - box.y) / RasterCache::kTile, r1 = (shown.bottom() - 1 - box.y) / RasterCache::kTile;
  for (int row = r0; row <= r1; ++row) {
    for (int col = c0; col <= c1; ++col) {
      RasterPtr t = m_s.cache->tile(node, tiles, col, row);
      if (!t) return false;
      const std::size_t before = out.size();
      pushPicture(node, std::move(t), box.x + col * RasterCache::kTile, box.y + row * RasterCache::kTile, alpha, out);
      if (out.size() > before) {
        out.back().part = static_cast<std::uint32_t>(row * tiles.columns() + col + 1);
        out.back().picture = false;  // a raster of the cache
      }
    }
  }
  return true;
}

bool DrawPass::emitContentPiece(const DisplayObject& node, const Matrix& m, double alpha, const IntRect& devRect,
                                std::vector<DrawOp>& out) {
  // Content too large for a raster of its own (a cover over the whole stage): the part the
  // viewport shows, kept while the node, its place and its content stay the same.
  SubtreeCache::Key key{node.contentRevision(), 11, m.a, m.b, m.c, m.d};
  RasterPtr raster;
  if (const SubtreeCache::Picture* p = m_s.pieces->find(node, key, m.tx, m.ty, false);
      p && p->tx == m.tx && p->ty == m.ty && p->raster->x0 == devRect.x && p->raster->y0 == devRect.y &&
      p->raster->width == devRect.w && p->raster->height == devRect.h)
    raster = p->raster;
  if (!raster) {
    m_drawnPixels += static_cast<std::uint64_t>(devRect.area());
    cairo_surface_t* img = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, devRect.w, devRect.h);
    if (cairo_surface_status(img) != CAIRO_STATUS_SUCCESS) {
      cairo_surface_destroy(img);
      return false;
    }
    cairo_surface_set_device_offset(img, -devRect.x, -devRect.y);
    cairo_t* cr = cairo_create(img);
    cairo_matrix_t cm = toCairo(m);
    cairo_set_matrix(cr, &cm);
    DrawContext ctx(cr, std::sqrt(std::abs(det(m))));
    node.drawContent(ctx);
    cairo_destroy(cr);
    cairo_surface_flush(img);
    cairo_surface_set_device_offset(img, 0, 0);
    raster = wrapPicture(img, devRect);
    m_s.pieces->put(node, key, {raster, m.tx, m.ty, false});
  }
  pushPicture(node, std::move(raster), devRect.x, devRect.y, alpha, out);
  return true;
}

RasterPtr DrawPass::wrapPicture(cairo_surface_t* surface, const IntRect& at) {
  auto r = std::make_shared<Raster>();
  r->surface = surface;
  r->x0 = at.x;
  r->y0 = at.y;
  r->width = at.w;
  r->height = at.h;
  r->serial = Raster::nextSerial();
  return r;
}

void DrawPass::pushPicture(const DisplayObject& node, RasterPtr raster, int ix, int iy, double alpha,
                           std::vector<DrawOp>& out) {
  DrawOp op;
  op.kind = DrawOp::Kind::Raster;
  op.node = &node;
  op.alpha = alpha;
  op.aligned = true;
  op.picture = true;
  op.filter = CAIRO_FILTER_NEAREST;
  op.ix = ix;
  op.iy = iy;
  op.m = Matrix::translation(ix, iy);
  op.rect = IntRect{ix, iy, raster->width, raster->height}.intersected(m_s.viewport);
  if (op.rect.empty()) return;
  op.sig = hashMix(hashMix(hashMix(raster->serial, bits(alpha)),
                           static_cast<std::uint64_t>(ix) << 32 ^ static_cast<std::uint32_t>(iy)),
                   7);
  op.raster = std::move(raster);
  out.push_back(std::move(op));
}

bool DrawPass::emitBitmap(const DisplayObject& node, const Matrix& m, double alpha, std::vector<DrawOp>& out) {
  const Bitmap* bmp = node.asBitmap();
  if (!bmp) return false;
  const auto& data = bmp->bitmapData();
  if (!data || !data->surface() || data->width() <= 0 || data->height() <= 0) return true;
  const MotionMemory::Motion mo = observe(node, m);
  bool unit = axisAligned(m) && m.a == 1 && m.d == 1;
  // Shown smaller than its pixels and not scaling (an icon in a list): resampled once
  // into a raster at this scale, which then goes down 1:1 like any drawn content, instead
  // of every source pixel being resampled each frame. Enlarged bitmaps keep their filter.
  const bool shrunk = std::abs(m.a) <= 1 && std::abs(m.d) <= 1;
  if (!unit && shrunk && axisAligned(m) && !mo.scaling && m_s.useCache && m_s.cache) return false;
  DrawOp op;
  op.kind = DrawOp::Kind::Surface;
  op.node = &node;
  op.alpha = alpha;
  op.surface = data->surface();
  op.m = m;
  if (unit && (m_s.snap || (isWhole(m.tx) && isWhole(m.ty)))) {
    op.m.tx = std::round(m.tx);
    op.m.ty = std::round(m.ty);
    op.aligned = true;
    op.filter = CAIRO_FILTER_NEAREST;
  } else {
    op.filter = bmp->smoothing() && m_s.smoothing ? CAIRO_FILTER_BILINEAR : CAIRO_FILTER_NEAREST;
  }
  op.ix = static_cast<int>(op.m.tx);
  op.iy = static_cast<int>(op.m.ty);
  op.rect = IntRect::covering(op.m.apply(Rect{0, 0, double(data->width()), double(data->height())}))
                .intersected(m_s.viewport);
  if (op.rect.empty()) return true;
  std::uint64_t h = hashMix(reinterpret_cast<std::uintptr_t>(data.get()), data->revision());
  op.sig = hashMix(hashMatrix(hashMix(h, bits(alpha)), op.m), static_cast<std::uint64_t>(op.filter) + 16);
  out.push_back(std::move(op));
  return true;
}

int DrawPass::filterMargin(const DisplayObject& node) const {
  double margin = 0;
  for (auto& f : node.filters()) {
    if (f) margin += std::max(0.0, f->margin());
  }
  return static_cast<int>(std::ceil(margin * m_s.unitScale));
}

void DrawPass::emitSubtree(const DisplayObject& node, const Matrix& m, double alpha, unsigned flags,
                           std::vector<DrawOp>& out) {
  bool filtered = !(flags & kNoFilters) && !node.filters().empty();
  bool masked = !(flags & kNoMask) && node.mask() != nullptr;
  if (m_s.subtrees && !masked && emitCachedSubtree(node, m, alpha, flags, filtered, out)) return;
  Rect local = node.getBounds(&node);
  IntRect r = IntRect::covering(m.apply(local)).grown(1);
  if (!(flags & kNoFilters)) r = r.grown(filterMargin(node));
  if (!(flags & kNoMask) && node.mask()) {
    // Only what the mask covers can show.
    const DisplayObject& mk = *node.mask();
    if (auto maskDevice = maskToDevice(node, m))
      r = r.intersected(IntRect::covering(maskDevice->apply(mk.getBounds(&mk))).grown(1));
  }
  r = r.intersected(m_s.viewport);
  if (r.empty()) return;
  DrawOp op;
  op.kind = DrawOp::Kind::Subtree;
  op.node = &node;
  op.m = m;
  op.alpha = alpha;
  op.flags = flags;
  op.rect = r;
  op.sig = hashMix(hashMatrix(hashMix(node.revision(), bits(alpha)), m), 5 + flags);
  out.push_back(std::move(op));
}

bool DrawPass::emitCachedSubtree(const DisplayObject& node, const Matrix& m, double alpha, unsigned flags,
                                 bool filtered, std::vector<DrawOp>& out) {
  // The whole subtree, not only what the viewport shows, so the picture serves wherever
  // the node moves (and a filter sees the same input wherever it stands).
  IntRect full = IntRect::covering(m.apply(node.getBounds(&node))).grown(1);
  if (filtered) full = full.grown(filterMargin(node));
  if (full.empty() || !full.intersects(m_s.viewport)) {
    m_s.subtrees->keep(node);
    return true;
  }
  // A picture much larger than the frame is not worth keeping.
  if (full.area() > 2 * m_s.viewport.area()) return false;
  MotionMemory::Motion mo = observe(node, m);
  std::uint64_t effects = hashMix(hashMix(flags, bits(m_s.unitScale)), filtered ? 1 : 2);
  if (filtered) {
    for (auto& f : node.filters()) effects = hashMix(effects, reinterpret_cast<std::uintptr_t>(f.get()));
  }
  SubtreeCache::Key key{node.contentRevision(), effects, m.a, m.b, m.c, m.d};
  RasterPtr raster;
  int ix = 0, iy = 0;
  // At rest, a picture made at the same fraction of a pixel; moving, the one used last
  // goes down at the nearest whole pixel, as any translating raster.
  const SubtreeCache::Picture* p = m_s.subtrees->find(node, key, m.tx, m.ty, mo.moving && m_s.snap);
  if (p && p->whileScaling && !mo.scaling) p = nullptr;
  if (p && p->whileScaling) ++m_scalingDrawn;
  if (p) {
    raster = p->raster;
    ix = raster->x0 + static_cast<int>(std::lround(m.tx - p->tx));
    iy = raster->y0 + static_cast<int>(std::lround(m.ty - p->ty));
  }
  if (!raster) {
    const std::uint64_t scalingBefore = m_scalingDrawn;
    cairo_surface_t* img = drawOffscreen(node, m, filtered ? flags : flags | kNoGroup, full, filtered);
    // Drawn from rasters of scaling nodes (coarse steps, resampled): drawn anew at rest.
    const bool whileScaling = mo.scaling || m_scalingDrawn != scalingBefore;
    raster = wrapPicture(img, full);
    ix = full.x;
    iy = full.y;
    m_s.subtrees->put(node, key, {raster, m.tx, m.ty, whileScaling});
  }
  pushPicture(node, std::move(raster), ix, iy, alpha, out);
  return true;
}

// --- running --------------------------------------------------------------------------

void DrawPass::execute(cairo_t* cr, const std::vector<DrawOp>& ops, const std::vector<IntRect>* only,
                       DirectTarget* direct, const std::vector<Cover>* covers) {
  cairo_save(cr);
  cairo_identity_matrix(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  const std::size_t rects = only ? only->size() : 1;
  for (std::size_t i = 0; i < ops.size(); ++i) {
    const DrawOp& op = ops[i];
    bool touches = !only, shows = false;
    for (std::size_t k = 0; k < rects && !shows; ++k) {
      if (only && !(*only)[k].intersects(op.rect)) continue;
      touches = true;
      if (!covers || static_cast<std::ptrdiff_t>(i) >= (*covers)[k].op) {
        shows = true;
        break;
      }
      for (const IntRect& open : (*covers)[k].open) shows = shows || open.intersects(op.rect);
    }
    if (!touches) continue;
    if (!shows) {
      ++m_hiddenOps;
      continue;
    }
    runOp(cr, op, direct);
  }
  if (direct) direct->beforeCairo();
  cairo_restore(cr);
}

std::vector<DrawPass::Cover> DrawPass::opaqueCovers(const std::vector<DrawOp>& ops, const std::vector<IntRect>& rects) {
  std::vector<Cover> covers(rects.size());
  std::vector<bool> covered;
  for (std::size_t k = 0; k < rects.size(); ++k) {
    const IntRect& d = rects[k];
    Cover& cover = covers[k];
    for (std::size_t i = ops.size(); i-- > 0 && cover.op < 0;) {
      const DrawOp& op = ops[i];
      // Only what runOp puts down through pixman unchanged: a raster 1:1, unfaded, unmasked.
      if (op.kind != DrawOp::Kind::Raster || !op.aligned || op.mask || op.alpha < kOpaque || !op.raster) continue;
      if (op.rect.intersected(d) != d) continue;
      covered.assign(static_cast<std::size_t>(d.h), false);
      int rows = 0;
      for (int y = d.y; y < d.bottom(); ++y) {
        if (!op.raster->opaqueOver({d.x - op.ix, y - op.iy, d.w, 1})) continue;
        covered[static_cast<std::size_t>(y - d.y)] = true;
        ++rows;
      }
      if (rows * 2 < d.h) continue;
      cover.op = static_cast<std::ptrdiff_t>(i);
      for (int y = 0; y < d.h;) {
        if (covered[static_cast<std::size_t>(y)]) {
          ++y;
          continue;
        }
        int end = y;
        while (end < d.h && !covered[static_cast<std::size_t>(end)]) ++end;
        cover.open.push_back({d.x, d.y + y, d.w, end - y});
        y = end;
      }
    }
    if (cover.op < 0) cover.open.push_back(d);
  }
  return covers;
}

void DrawPass::runOp(cairo_t* cr, const DrawOp& op, DirectTarget* direct) {
  if (direct && op.aligned && (op.kind == DrawOp::Kind::Raster || op.kind == DrawOp::Kind::Surface)) {
    // 1:1 at whole pixels: pixman's own composite, as cairo would have made it.
    const double alpha = op.alpha >= kOpaque ? 1 : op.alpha;
    cairo_surface_t* src = op.raster ? op.raster->surface : op.surface;
    IntRect at{op.ix, op.iy, cairo_image_surface_get_width(src), cairo_image_surface_get_height(src)};
    pixman_image_t* bits = op.raster ? op.raster->pixman() : wrapImage(op.surface);
    if (op.mask) direct->compositeMasked(bits, at.x, at.y, op.mask->pixmanAlpha(), op.mx, op.my, op.rect);
    else direct->composite(bits, at.x, at.y, op.fill ? op.rect : at, alpha);
    if (!op.raster && bits) pixman_image_unref(bits);
    return;
  }
  if (direct) direct->beforeCairo();
  if (op.mask) {
    cairo_save(cr);
    cairo_set_source_surface(cr, op.raster ? op.raster->surface : op.surface, op.ix, op.iy);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    if (op.fill) {
      cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_REPEAT);
      cairo_rectangle(cr, op.rect.x, op.rect.y, op.rect.w, op.rect.h);
      cairo_clip(cr);
    }
    cairo_mask_surface(cr, op.mask->surface, op.mx, op.my);
    cairo_restore(cr);
    return;
  }
  if (op.fill) {
    cairo_save(cr);
    cairo_set_source_surface(cr, op.raster->surface, op.ix, op.iy);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_REPEAT);
    cairo_rectangle(cr, op.rect.x, op.rect.y, op.rect.w, op.rect.h);
    cairo_clip(cr);
    if (op.alpha >= kOpaque) cairo_paint(cr);
    else cairo_paint_with_alpha(cr, op.alpha);
    cairo_restore(cr);
    return;
  }
  switch (op.kind) {
    case DrawOp::Kind::Direct:
      runDirect(cr, op);
      return;
    case DrawOp::Kind::Subtree:
      runSubtree(cr, op);
      return;
    case DrawOp::Kind::Raster:
    case DrawOp::Kind::Surface:
      break;
  }
  cairo_surface_t* src = op.raster ? op.raster->surface : op.surface;
  if (!op.aligned) m_resampledPixels += static_cast<std::uint64_t>(op.rect.area());
  if (op.aligned) {
    cairo_set_source_surface(cr, src, op.ix, op.iy);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
  } else if (op.kind == DrawOp::Kind::Surface) {
    // A bitmap keeps hard edges when resampled: its edge pixels are padded outwards and
    // the drawing is cut at the bitmap's own rectangle.
    cairo_save(cr);
    cairo_matrix_t cm = toCairo(op.m);
    cairo_set_matrix(cr, &cm);
    cairo_set_source_surface(cr, src, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), static_cast<cairo_filter_t>(op.filter));
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_rectangle(cr, 0, 0, cairo_image_surface_get_width(src), cairo_image_surface_get_height(src));
    if (op.alpha >= kOpaque) {
      cairo_fill(cr);
    } else {
      cairo_clip(cr);
      cairo_paint_with_alpha(cr, op.alpha);
    }
    cairo_restore(cr);
    return;
  } else {
    cairo_pattern_t* pat = cairo_pattern_create_for_surface(src);
    cairo_matrix_t inv = toCairo(op.m.inverted());
    cairo_pattern_set_matrix(pat, &inv);
    cairo_pattern_set_filter(pat, static_cast<cairo_filter_t>(op.filter));
    cairo_set_source(cr, pat);
    cairo_pattern_destroy(pat);
  }
  if (op.alpha >= kOpaque) cairo_paint(cr);
  else cairo_paint_with_alpha(cr, op.alpha);
}

void DrawPass::runDirect(cairo_t* cr, const DrawOp& op) {
  m_drawnPixels += static_cast<std::uint64_t>(op.rect.area());
  cairo_save(cr);
  bool fade = op.alpha < kOpaque;
  if (fade) cairo_push_group(cr);
  cairo_matrix_t cm = toCairo(op.m);
  cairo_set_matrix(cr, &cm);
  DrawContext ctx(cr, std::sqrt(std::abs(det(op.m))));
  op.node->drawContent(ctx);
  if (fade) {
    cairo_pop_group_to_source(cr);
    cairo_identity_matrix(cr);
    cairo_paint_with_alpha(cr, op.alpha);
  }
  cairo_restore(cr);
}

void DrawPass::drawInner(cairo_t* cr, const DisplayObject& node, const Matrix& m, unsigned flags,
                         DirectTarget* direct) {
  std::vector<DrawOp> ops;
  walk(node, m, 1.0, flags | kIgnoreVisible | kIgnoreAlpha, ops);
  execute(cr, ops, nullptr, direct);
}

void DrawPass::drawMask(cairo_t* cr, const DisplayObject& node, const Matrix& m) {
  auto maskDevice = maskToDevice(node, m);
  if (!maskDevice) return;
  std::vector<DrawOp> ops;
  walk(*node.mask(), *maskDevice, 1.0, kIgnoreVisible | kIgnoreAlpha, ops);
  execute(cr, ops);
}

cairo_surface_t* DrawPass::drawOffscreen(const DisplayObject& node, const Matrix& m, unsigned flags, const IntRect& r,
                                         bool filtered) {
  m_drawnPixels += static_cast<std::uint64_t>(r.area());
  cairo_surface_t* img = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, r.w, r.h);
  // The offset puts device pixel (r.x, r.y) at the image's corner.
  cairo_surface_set_device_offset(img, -r.x, -r.y);
  cairo_t* off = cairo_create(img);
  IntRect saved = m_s.viewport;
  m_s.viewport = r;
  {
    DirectTarget direct(img, -r.x, -r.y);
    drawInner(off, node, m, flags | kNoFilters, &direct);
  }
  m_s.viewport = saved;
  cairo_destroy(off);
  cairo_surface_flush(img);
  cairo_surface_set_device_offset(img, 0, 0);
  if (filtered) {
    // Filters read the device scale to size their effects in stage units.
    cairo_surface_set_device_scale(img, m_s.unitScale, m_s.unitScale);
    for (auto& f : node.filters()) {
      if (f) f->apply(img);
    }
    cairo_surface_set_device_scale(img, 1, 1);
    cairo_surface_mark_dirty(img);
  }
  return img;
}

void DrawPass::runSubtree(cairo_t* cr, const DrawOp& op) {
  const DisplayObject& node = *op.node;
  unsigned flags = op.flags;
  if (!(flags & kNoFilters) && !node.filters().empty()) {
    // Offscreen at the op's rectangle (already grown by the filters' reach).
    cairo_surface_t* img = drawOffscreen(node, op.m, flags, op.rect, true);
    cairo_set_source_surface(cr, img, op.rect.x, op.rect.y);
    if (op.alpha >= kOpaque) cairo_paint(cr);
    else cairo_paint_with_alpha(cr, op.alpha);
    cairo_surface_destroy(img);
    return;
  }
  if (!(flags & kNoMask) && node.mask()) {
    cairo_push_group(cr);
    drawInner(cr, node, op.m, flags | kNoFilters | kNoMask);
    cairo_pattern_t* content = cairo_pop_group(cr);
    cairo_push_group_with_content(cr, CAIRO_CONTENT_ALPHA);
    drawMask(cr, node, op.m);
    cairo_pattern_t* mask = cairo_pop_group(cr);
    bool fade = op.alpha < kOpaque;
    if (fade) cairo_push_group(cr);
    cairo_set_source(cr, content);
    cairo_mask(cr, mask);
    if (fade) {
      cairo_pop_group_to_source(cr);
      cairo_paint_with_alpha(cr, op.alpha);
    }
    cairo_pattern_destroy(content);
    cairo_pattern_destroy(mask);
    return;
  }
  cairo_push_group(cr);
  drawInner(cr, node, op.m, flags | kNoFilters | kNoMask | kNoGroup);
  cairo_pop_group_to_source(cr);
  if (op.alpha >= kOpaque) cairo_paint(cr);
  else cairo_paint_with_alpha(cr, op.alpha);
}

}  // namespace runtime::renderdetail
