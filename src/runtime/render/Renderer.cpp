#include "runtime/render/Renderer.h"

#include <cairo.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <unordered_map>

#include "runtime/display/BitmapData.h"
#include "runtime/display/DisplayObject.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Stage.h"
#include "runtime/render/DrawPass.h"
#include "runtime/render/RasterCache.h"
#include "runtime/trace/Trace.h"

namespace runtime {

using renderdetail::DrawOp;
using renderdetail::DrawPass;
using renderdetail::PassSettings;

namespace {

// More separate damage rectangles than this cost more in clipping than they save.
constexpr std::size_t kMaxDamageRects = 32;
// Past this share of the frame, one full redraw is cheaper than many clipped ones.
constexpr double kFullRedrawShare = 0.5;

void setSourceArgb(cairo_t* cr, std::uint32_t argb) {
  cairo_set_source_rgba(cr, ((argb >> 16) & 0xFF) / 255.0, ((argb >> 8) & 0xFF) / 255.0, (argb & 0xFF) / 255.0,
                        ((argb >> 24) & 0xFF) / 255.0);
}

// Adds a rectangle, merging it with those it overlaps or nearly overlaps.
void addDamage(std::vector<IntRect>& list, IntRect r) {
  // Merging starts over after each success, because the grown rectangle may now be close to one
  // already passed. Two 10×10 squares with a gap of 2 have a union of 220, within 200 * 9 / 8 =
  // 225, and merge; with a gap of 3 the union is 230 and they stay apart.
  if (r.empty()) return;
  for (bool merged = true; merged;) {
    merged = false;
    for (std::size_t i = 0; i < list.size(); ++i) {
      IntRect u = list[i].united(r);
      // Only when the union wastes little: separate small rectangles clip cheaply.
      if (u.area() <= (list[i].area() + r.area()) * 9 / 8) {
        r = u;
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        merged = true;
        break;
      }
    }
  }
  list.push_back(r);
  while (list.size() > kMaxDamageRects) {
    // Merge the pair that grows least.
    std::size_t bi = 0, bj = 1;
    long long best = -1;
    for (std::size_t i = 0; i < list.size(); ++i) {
      for (std::size_t j = i + 1; j < list.size(); ++j) {
        long long cost = list[i].united(list[j]).area() - list[i].area() - list[j].area();
        if (best < 0 || cost < best) {
          best = cost;
          bi = i;
          bj = j;
        }
      }
    }
    list[bi] = list[bi].united(list[bj]);
    // bj is greater than bi, so erasing it leaves the merged rectangle at bi in place.
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(bj));
  }
}

// A node that is on no stage is measured against the design size instead.
double stageWidthOf(const DisplayObject& node) {
  Stage* s = node.stage();
  return s ? s->stageWidth() : Stage::kDesignWidth;
}
double stageHeightOf(const DisplayObject& node) {
  Stage* s = node.stage();
  return s ? s->stageHeight() : Stage::kDesignHeight;
}

}  // namespace

struct Renderer::State {
  struct Prev {
    IntRect rect;
    std::uint64_t sig = 0;
    std::uint32_t index = 0;
    bool seen = false;
  };
  renderdetail::MotionMemory motion;
  // Filtered and faded subtrees keep a picture for each of a few fractions of a pixel
  // they rest at; the shown parts of content too large to rasterise (a frame's size
  // each) only the latest.
  renderdetail::SubtreeCache subtrees{4}, pieces{1};
  renderdetail::WalkMemory walks;
  std::uint64_t cacheLetGo = 0;  // the cache's count of rasters let go, when walks last heard of it
  // An op is known by its node and which of the node's ops it is.
  struct OpKey {
    const DisplayObject* node;
    std::uint32_t part;
    friend bool operator==(const OpKey&, const OpKey&) = default;
  };
  struct OpKeyHash {
    std::size_t operator()(const OpKey& k) const {
      return std::hash<const void*>()(k.node) ^ (static_cast<std::size_t>(k.part) * 0x9e3779b97f4a7c15ULL);
    }
  };
  std::unordered_map<OpKey, Prev, OpKeyHash> prev, next;
  std::vector<DrawOp> ops;
  std::vector<renderdetail::ScaleAhead> scalingAhead;  // noted by the last frame, for prepareAhead
};

// A null cache means the shared one. A cache passed in is not owned and must outlive the renderer.
Renderer::Renderer(RenderOptions options, RasterCache* cache)
    : m_options(options), m_cache(cache ? cache : &RasterCache::shared()), m_state(std::make_unique<State>()) {}

Renderer::~Renderer() {
  if (m_frame) cairo_surface_destroy(m_frame);
}

// Folds cr's current transform into the matrix and then resets cr to identity, so the ops work
// directly in device pixels. The clip is read after the reset for the same reason: its extents
// become the viewport in pixels. The kept frame and its damage state are not touched.
void Renderer::draw(cairo_t* cr, const DisplayObject& root, const Matrix& toDevice, bool smoothing) {
  cairo_matrix_t ctm;
  cairo_get_matrix(cr, &ctm);
  Matrix full = toDevice.concat(Matrix{ctm.xx, ctm.yx, ctm.xy, ctm.yy, ctm.x0, ctm.y0});
  cairo_save(cr);
  cairo_identity_matrix(cr);
  double x1, y1, x2, y2;
  cairo_clip_extents(cr, &x1, &y1, &x2, &y2);
  PassSettings s;
  s.useCache = m_options.useCache;
  s.snap = m_options.snap;
  s.smoothing = smoothing;
  s.unitScale = 1;
  s.viewport = IntRect::covering(Rect{x1, y1, x2 - x1, y2 - y1});
  s.cache = m_cache;
  DrawPass pass(s);
  std::vector<DrawOp> ops;
  pass.collect(root, full, renderdetail::kIgnoreVisible | renderdetail::kIgnoreAlpha | renderdetail::kNoMask, ops);
  pass.execute(cr, ops);
  cairo_restore(cr);
}

void Renderer::setTarget(cairo_surface_t* target) {
  if (target == m_target) return;
  // The old target's pixels may go with it: never drawn into again.
  if (m_frame && m_frame == m_target) {
    cairo_surface_destroy(m_frame);
    m_frame = nullptr;
  }
  m_target = target;
}

void Renderer::ensureFrame(int w, int h) {
  auto fits = [&](cairo_surface_t* s) {
    return s && cairo_image_surface_get_width(s) == w && cairo_image_surface_get_height(s) == h;
  };
  cairo_surface_t* target = fits(m_target) ? m_target : nullptr;
  if (fits(m_frame) && (!target || m_frame == target)) return;
  if (m_frame) cairo_surface_destroy(m_frame);
  m_frame = target ? cairo_surface_reference(target) : cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  m_full = true;
  m_cache->fitBudgetToFrame(static_cast<long long>(w) * h);
  // Pictures of filtered and faded subtrees: an eighth of the rasters' budget.
  m_state->subtrees.setBudget(m_cache->budget() / 8);
}

const std::vector<IntRect>& Renderer::renderFrame(const DisplayObject& root, double scale, double width,
                                                  double height) {
  int w = std::max(1, static_cast<int>(std::lround(width * scale)));
  int h = std::max(1, static_cast<int>(std::lround(height * scale)));
  ensureFrame(w, h);
  if (scale != m_lastScale) m_full = true;
  m_lastScale = scale;
  m_damage.clear();
  if (!m_full && m_lastSettled && &root == m_lastRoot && root.revision() == m_lastRevision &&
      BitmapData::changeClock() == m_lastBitmaps) {
    // Nothing changed and nothing is settling: the kept frame is this frame.
    m_stats = {};
    return m_damage;
  }

  State& st = *m_state;
  PassSettings s;
  s.useCache = m_options.useCache;
  s.snap = m_options.snap;
  s.unitScale = scale;
  s.viewport = {0, 0, w, h};
  s.motion = &st.motion;
  if (m_options.useCache) {
    s.subtrees = &st.subtrees;
    s.pieces = &st.pieces;
    s.walks = &st.walks;
    s.scalingAhead = &st.scalingAhead;
  }
  st.scalingAhead.clear();
  s.cache = m_cache;
  DrawPass pass(s);
  const std::uint64_t madeBefore = m_cache->stats().madePixels;
  st.ops.clear();
  pass.collect(root, root.transform().concat(Matrix::scaling(scale, scale)), 0, st.ops);

  m_lastRoot = &root;
  m_lastRevision = root.revision();
  m_lastBitmaps = BitmapData::changeClock();
  m_lastSettled = pass.settled();

  // What changed: ops new, gone, different, or now drawn over something they were under.
  bool partial = m_options.partial && !m_full;
  st.next.clear();
  st.next.reserve(st.ops.size());
  std::int64_t maxOld = -1;
  for (std::size_t i = 0; i < st.ops.size(); ++i) {
    const DrawOp& op = st.ops[i];
    if (partial) {
      auto it = st.prev.find({op.node, op.part});
      if (it == st.prev.end()) {
        addDamage(m_damage, op.rect);
      } else {
        State::Prev& p = it->second;
        p.seen = true;
        if (p.sig != op.sig || p.rect != op.rect) {
          addDamage(m_damage, p.rect);
          addDamage(m_damage, op.rect);
        } else if (static_cast<std::int64_t>(p.index) < maxOld) {
          addDamage(m_damage, op.rect);
        }
        maxOld = std::max<std::int64_t>(maxOld, p.index);
      }
    }
    st.next[{op.node, op.part}] = {op.rect, op.sig, static_cast<std::uint32_t>(i), false};
  }
  if (partial) {
    for (auto& [key, p] : st.prev) {
      if (!p.seen) addDamage(m_damage, p.rect);
    }
  }
  std::swap(st.prev, st.next);

  IntRect all{0, 0, w, h};
  long long area = 0;
  for (auto& r : m_damage) {
    r = r.intersected(all);
    area += r.area();
  }
  std::erase_if(m_damage, [](const IntRect& r) { return r.empty(); });
  if (!partial || area > static_cast<long long>(kFullRedrawShare * static_cast<double>(all.area()))) {
    m_damage.assign(1, all);
  }
  m_full = false;

  if (!m_damage.empty()) {
    cairo_t* cr = cairo_create(m_frame);
    for (auto& r : m_damage) cairo_rectangle(cr, r.x, r.y, r.w, r.h);
    cairo_clip(cr);
    bool whole = m_damage.size() == 1 && m_damage[0] == all;
    {
      // The same clip for composites pixman puts down itself.
      renderdetail::DirectTarget direct(m_frame, 0, 0, &m_damage);
      // Where an opaque picture covers the damage, neither the background nor what lies
      // beneath it is drawn.
      const std::vector<DrawPass::Cover> covers = DrawPass::opaqueCovers(st.ops, m_damage);
      std::vector<IntRect> open;
      for (const auto& c : covers) open.insert(open.end(), c.open.begin(), c.open.end());
      direct.fill(m_options.background, &open);
      pass.execute(cr, st.ops, whole ? nullptr : &m_damage, &direct, &covers);
    }
    cairo_destroy(cr);
    cairo_surface_flush(m_frame);
  }
  long long damaged = 0;
  for (auto& r : m_damage) damaged += r.area();
  m_stats = {st.ops.size(),
             m_damage.size(),
             static_cast<double>(damaged) / static_cast<double>(all.area()),
             m_cache->stats().madePixels - madeBefore + pass.drawnPixels(),
             pass.resampledPixels(),
             pass.hiddenOps()};
  st.motion.endFrame();
  st.subtrees.endFrame();
  st.pieces.endFrame();
  st.walks.endFrame();
  m_cache->endFrame();
  if (const std::uint64_t letGo = m_cache->stats().letGo; letGo != st.cacheLetGo) {
    st.walks.letGoOfEvicted();
    st.cacheLetGo = letGo;
  }
  return m_damage;
}

double Renderer::prepareAhead(const DisplayObject& root, int frames, double budgetMs,
                              const std::vector<Planned>& planned) {
  if (!m_options.useCache || m_lastScale <= 0) return 0;
  const auto t0 = std::chrono::steady_clock::now();
  auto spent = [&] { return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count(); };
  // Drawings shown still at many scales, at the scales between, with what time is left.
  auto warmSpreads = [&] {
    m_cache->warmSpreads([&] { return spent() > budgetMs; });
    return spent();
  };
  // Content scaling outside a timeline, at the fine scales its next frame likely wants;
  // rasters of up to a quarter frame (larger ones cost more than a resampled composite
  // they may not even serve).
  auto warmScaling = [&] {
    const double quarter =
        m_frame ? cairo_image_surface_get_width(m_frame) * 0.25 * cairo_image_surface_get_height(m_frame) : 0;
    for (const renderdetail::ScaleAhead& a : m_state->scalingAhead) {
      if (spent() > budgetMs) break;
      auto node = a.node.lock();
      if (!node) continue;
      const Rect cb = node->contentBounds();
      if (cb.width * std::abs(a.sx) * cb.height * std::abs(a.sy) > quarter) continue;
      m_cache->get(*node, a.sx, a.sy, ScaleSteps::Fine);
    }
    m_state->scalingAhead.clear();
  };
  const IntRect viewport =
      m_frame ? IntRect{0, 0, cairo_image_surface_get_width(m_frame), cairo_image_surface_get_height(m_frame)}
              : IntRect{};
  // The rasters a subtree will need under device matrix m (`scaling`: its scale changes
  // then); a frame finds a raster at its very scale and composites it 1:1.
  // `whole`: under a faded or filtered node, drawn into one picture of all of it, what the
  // frame shows of it or not.
  std::function<void(const DisplayObject&, const Matrix&, bool)> warm = [&](const DisplayObject& n, const Matrix& m,
                                                                            bool whole) {
    if (!n.visible() || n.isMask() || spent() > budgetMs) return;
    whole = whole || n.alpha() < 1 || !n.filters().empty();
    Rect cb = n.contentBounds();
    if (!cb.isEmpty() && (whole || IntRect::covering(m.apply(cb)).intersects(viewport))) {
      // At the very scale of that frame, so the frame composites it 1:1.
      if (std::abs(m.b) < 1e-9 && std::abs(m.c) < 1e-9) m_cache->get(n, m.a, m.d, ScaleSteps::Fine);
      else m_cache->turned(n, m, true);
    }
    if (const auto* c = n.asContainer())
      for (const auto& child : *c->children()) warm(*child, child->transform().concat(m), whole);
  };
  auto sameLinear = [](const Matrix& a, const Matrix& b) {
    return a.a == b.a && a.b == b.b && a.c == b.c && a.d == b.d;
  };
  std::function<void(const DisplayObject&, const Matrix&)> visit = [&](const DisplayObject& n, const Matrix& m) {
    if (!n.visible() || n.isMask() || spent() > budgetMs) return;
    const auto* c = n.asContainer();
    if (!c) return;
    const auto* clip = dynamic_cast<const MovieClip*>(&n);
    for (const auto& child : *c->children()) {
      if (clip && clip->isPlaying()) {
        Matrix before2 = child->transform(), before = before2;
        for (int k = 1; k <= frames; ++k) {
          Matrix t;
          if (!clip->timelineTransformAhead(*child, k, t)) break;
          // Still scaling in the frame after a change, as the renderer's motion memory has it.
          bool scaling = !sameLinear(t, before) || !sameLinear(before, before2);
          // Moving only, it may come into the frame (a panel sliding in).
          if (scaling || t != child->transform()) warm(*child, t.concat(m), false);
          before2 = before;
          before = t;
        }
      }
      visit(*child, child->transform().concat(m));
    }
  };
  const Matrix rootToDevice = root.transform().concat(Matrix::scaling(m_lastScale, m_lastScale));
  // Only playing timelines are drawn ahead at the very transforms of their next frames.
  if (MovieClip::busyCount() > 0) visit(root, rootToDevice);
  // Nodes a tween places, at their transforms of the coming frames (their ancestors' too,
  // where a tween places those).
  auto plannedAt = [&](const DisplayObject& n, std::size_t k) -> const Matrix* {
    for (const Planned& p : planned)
      if (p.node.get() == &n && k < p.transforms.size()) return &p.transforms[k];
    return nullptr;
  };
  for (const Planned& p : planned) {
    for (std::size_t k = 0; k < p.transforms.size() && k < static_cast<std::size_t>(frames); ++k) {
      if (spent() > budgetMs) break;
      Matrix then = p.transforms[k], now = p.node->transform();
      const DisplayObject* a = p.node.get();
      bool shown = a->visible() && !a->isMask();
      for (a = a->parent(); a && a != &root && shown; a = a->parent()) {
        shown = a->visible() && !a->isMask();
        const Matrix* parentThen = plannedAt(*a, k);
        then = then.concat(parentThen ? *parentThen : a->transform());
        now = now.concat(a->transform());
      }
      if (!shown || a != &root) continue;
      if (then != now) warm(*p.node, then.concat(rootToDevice), false);
    }
  }
  warmScaling();
  return warmSpreads();
}

cairo_surface_t* renderToImage(const DisplayObject& root, double scale, std::uint32_t background) {
  int w = std::max(1, static_cast<int>(std::lround(stageWidthOf(root) * scale)));
  int h = std::max(1, static_cast<int>(std::lround(stageHeightOf(root) * scale)));
  cairo_surface_t* img = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cairo_t* cr = cairo_create(img);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  setSourceArgb(cr, background);
  cairo_paint(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  PassSettings s;
  s.unitScale = scale;
  s.viewport = {0, 0, w, h};
  s.cache = &RasterCache::shared();
  DrawPass pass(s);
  std::vector<DrawOp> ops;
  // The node as it stands on its stage, with its own alpha, mask and filters.
  pass.collect(root, root.concatenatedMatrix().concat(Matrix::scaling(scale, scale)), 0, ops);
  {
    renderdetail::DirectTarget direct(img, 0, 0);
    pass.execute(cr, ops, nullptr, &direct);
  }
  cairo_destroy(cr);
  cairo_surface_flush(img);
  return img;
}

// Compares only the area both images have. The fresh drawing is on the default white background,
// so a kept frame with another background differs wherever that shows.
long stalePixels(cairo_surface_t* kept, const DisplayObject& root, double scale) {
  cairo_surface_t* fresh = renderToImage(root, scale);
  const int w = std::min(cairo_image_surface_get_width(kept), cairo_image_surface_get_width(fresh));
  const int h = std::min(cairo_image_surface_get_height(kept), cairo_image_surface_get_height(fresh));
  cairo_surface_flush(kept);
  long stale = 0;
  for (int y = 0; y < h; ++y) {
    auto* a = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(kept) +
                                                     y * cairo_image_surface_get_stride(kept));
    auto* b = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(fresh) +
                                                     y * cairo_image_surface_get_stride(fresh));
    for (int x = 0; x < w; ++x) {
      // A channel of 100 against 102 passes and against 103 counts. The break counts a pixel once
      // however many channels differ.
      for (int shift : {0, 8, 16, 24}) {
        if (std::abs(static_cast<int>((a[x] >> shift) & 0xFF) - static_cast<int>((b[x] >> shift) & 0xFF)) > 2) {
          ++stale;
          break;
        }
      }
    }
  }
  cairo_surface_destroy(fresh);
  return stale;
}

bool writePng(const DisplayObject& root, const std::string& path, double scale) {
  cairo_surface_t* img = renderToImage(root, scale);
  cairo_status_t st = cairo_surface_write_to_png(img, path.c_str());
  // Released before the status is looked at, so both returns leave nothing behind.
  cairo_surface_destroy(img);
  if (st != CAIRO_STATUS_SUCCESS) {
    trace(std::string("[render] cannot write '") + path + "': " + cairo_status_to_string(st));
    return false;
  }
  return true;
}

// Draws over the pixels already in the bitmap without clearing them. A bitmap with no surface is
// left alone and not marked as changed.
void drawToBitmap(BitmapData& target, const DisplayObject& source, const Matrix& m, bool smoothing) {
  if (!target.surface()) return;
  cairo_t* cr = cairo_create(target.surface());
  Renderer(RenderOptions{}).draw(cr, source, m, smoothing);
  cairo_destroy(cr);
  cairo_surface_flush(target.surface());
  target.markChanged();
}

}  // namespace runtime
