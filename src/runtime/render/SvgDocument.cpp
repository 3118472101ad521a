#include "runtime/render/SvgDocument.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <cairo.h>
#include <gio/gio.h>
#include <librsvg/rsvg.h>

#include <chrono>
#include <cmath>
#include <system_error>

#include "runtime/trace/Trace.h"

namespace runtime {

namespace {

std::string firstLine(const GError* err) {
  std::string m = err ? err->message : "unknown error";
  if (auto nl = m.find_first_of("\r\n"); nl != std::string::npos) m.erase(nl);
  return m;
}

struct CacheEntry {
  std::shared_ptr<SvgDocument> doc;
  std::filesystem::file_time_type mtime;
};

std::map<std::string, CacheEntry>& cache() {
  static std::map<std::string, CacheEntry> c;
  return c;
}

std::filesystem::file_time_type mtimeOf(const std::filesystem::path& p) {
  std::error_code ec;
  auto t = std::filesystem::last_write_time(p, ec);
  return ec ? std::filesystem::file_time_type{} : t;
}

RsvgRectangle toRsvg(const Rect& r) { return {r.x, r.y, r.width, r.height}; }

// The budget of one document: its file size, and the time of its first drawing.
constexpr std::uintmax_t kMaxSvgBytes = 8u << 20;
double& firstDrawBudget() {
  static double seconds = 5.0;
  return seconds;
}

// The largest side of a hit mask; bigger drawings get a coarser mask.
constexpr double kHitMaxSide = 2048;
constexpr double kHitFinest = 2;  // cells per user unit for small drawings

}  // namespace

// --- SvgArt ---------------------------------------------------------------------------

SvgArt::SvgArt(const SvgDocument& doc, std::string id) : m_doc(doc), m_id(std::move(id)) {}

SvgArt::~SvgArt() {
  if (m_recording) cairo_surface_destroy(m_recording);
}

void SvgArt::recordNow() const {
  if (!m_recording && !m_boundsKnown) m_recording = m_doc.record(m_id);
}

const Rect& SvgArt::bounds() const {
  if (!m_boundsKnown) {
    recordNow();
    m_bounds = m_doc.inkBounds(m_recording);
    cairo_surface_destroy(m_recording);
    m_recording = nullptr;
    m_boundsKnown = true;
  }
  return m_bounds;
}

void SvgArt::render(cairo_t* cr) const { m_doc.renderElement(cr, m_id); }

bool SvgArt::hitTest(Point user) const {
  if (!bounds().contains(user)) return false;
  if (!m_hitBuilt) buildHitMask();
  int cx = static_cast<int>(std::floor((user.x - m_bounds.x) * m_hitScale));
  int cy = static_cast<int>(std::floor((user.y - m_bounds.y) * m_hitScale));
  if (cx < 0 || cy < 0 || cx >= m_hitW || cy >= m_hitH) return false;
  return m_hit[static_cast<std::size_t>(cy) * static_cast<std::size_t>(m_hitW) + static_cast<std::size_t>(cx)] > 0;
}

void SvgArt::buildHitMask() const {
  m_hitBuilt = true;
  double side = std::max(m_bounds.width, m_bounds.height);
  m_hitScale = std::min(kHitFinest, kHitMaxSide / std::max(side, 1.0));
  m_hitW = std::max(1, static_cast<int>(std::ceil(m_bounds.width * m_hitScale)));
  m_hitH = std::max(1, static_cast<int>(std::ceil(m_bounds.height * m_hitScale)));
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_A8, m_hitW, m_hitH);
  cairo_t* cr = cairo_create(s);
  cairo_scale(cr, m_hitScale, m_hitScale);
  cairo_translate(cr, -m_bounds.x, -m_bounds.y);
  render(cr);
  cairo_destroy(cr);
  cairo_surface_flush(s);
  const unsigned char* data = cairo_image_surface_get_data(s);
  int stride = cairo_image_surface_get_stride(s);
  m_hit.resize(static_cast<std::size_t>(m_hitW) * static_cast<std::size_t>(m_hitH));
  for (int y = 0; y < m_hitH; ++y) {
    for (int x = 0; x < m_hitW; ++x) {
      m_hit[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_hitW) + static_cast<std::size_t>(x)] =
          data[static_cast<std::ptrdiff_t>(y) * stride + x];
    }
  }
  cairo_surface_destroy(s);
}

// --- SvgDocument ----------------------------------------------------------------------

SvgDocument::SvgDocument(std::filesystem::path path, RsvgHandle* handle) : m_path(std::move(path)), m_handle(handle) {
  gboolean hasW = FALSE, hasH = FALSE, hasBox = FALSE;
  RsvgLength w{}, h{};
  RsvgRectangle box{};
  rsvg_handle_get_intrinsic_dimensions(m_handle, &hasW, &w, &hasH, &h, &hasBox, &box);
  if (hasBox) {
    m_viewBox = {box.x, box.y, box.width, box.height};
  } else {
    double pw = 0, ph = 0;
    if (!rsvg_handle_get_intrinsic_size_in_pixels(m_handle, &pw, &ph)) pw = ph = 0;
    m_viewBox = {0, 0, pw, ph};
  }
  // A document with no size still has a user space: give it a canvas of its own ink.
  if (m_viewBox.isEmpty()) m_viewBox = {0, 0, 1, 1};
}

SvgDocument::~SvgDocument() { g_object_unref(m_handle); }

std::shared_ptr<SvgDocument> SvgDocument::load(const std::filesystem::path& file) {
  std::error_code ec;
  std::filesystem::path abs = std::filesystem::absolute(file, ec);
  if (ec) abs = file;
  std::string key = abs.lexically_normal().string();
  auto& c = cache();
  if (auto it = c.find(key); it != c.end()) return it->second.doc;

  auto mtime = mtimeOf(abs);
  // Art bigger than any drawing of the game is refused before librsvg reads it.
  if (auto size = std::filesystem::file_size(abs, ec); !ec && size > kMaxSvgBytes) {
    trace("[render] SVG '" + key + "' refused: " + std::to_string(size) + " bytes, more than art may have (" +
          std::to_string(kMaxSvgBytes) + ")");
    return nullptr;
  }
  // Opened as a plain path (never read as a URI); librsvg keeps references inside the
  // file's folder.
  GFile* gfile = g_file_new_for_path(key.c_str());
  GError* err = nullptr;
  RsvgHandle* handle = rsvg_handle_new_from_gfile_sync(gfile, RSVG_HANDLE_FLAGS_NONE, nullptr, &err);
  g_object_unref(gfile);
  if (!handle) {
    trace("[render] cannot read SVG '" + key + "': " + firstLine(err));
    if (err) g_error_free(err);
    return nullptr;
  }
  rsvg_handle_set_dpi(handle, 96);
  auto doc = std::shared_ptr<SvgDocument>(new SvgDocument(key, handle));
  c[key] = {doc, mtime};
  return doc;
}

int SvgDocument::reloadChanged() {
  int dropped = 0;
  auto& c = cache();
  for (auto it = c.begin(); it != c.end();) {
    if (mtimeOf(it->first) != it->second.mtime) {
      it = c.erase(it);
      ++dropped;
    } else {
      ++it;
    }
  }
  return dropped;
}

void SvgDocument::clearCache() { cache().clear(); }

void SvgDocument::setFirstDrawBudgetForTest(double seconds) { firstDrawBudget() = seconds; }

bool SvgDocument::hasElement(const std::string& id) const {
  if (id.empty()) return true;
  return rsvg_handle_has_sub(m_handle, ("#" + id).c_str());
}

std::shared_ptr<const SvgArt> SvgDocument::art(const std::string& id) const {
  if (auto it = m_arts.find(id); it != m_arts.end()) {
    if (auto live = it->second.lock()) return live;
  }
  if (!hasElement(id)) return nullptr;
  // The art refers to its document, so it holds the document alive; the document only
  // keeps a weak link back (no cycle).
  // The link lives in the object, not in a deleter: a deleter stays in the control block
  // as long as the weak link does, which would keep the document alive for ever.
  struct ArtWithDocument {
    ArtWithDocument(std::shared_ptr<const SvgDocument> d, const std::string& id)
        : document(std::move(d)), art(*document, id) {}
    std::shared_ptr<const SvgDocument> document;
    SvgArt art;
  };
  auto holder = std::make_shared<ArtWithDocument>(shared_from_this(), id);
  std::shared_ptr<const SvgArt> a(holder, &holder->art);
  m_arts[id] = a;
  // The document's first drawing is timed (renderElement): it is the first art's
  // recording, made at once, so a document too slow to draw is refused as it is first used.
  if (!m_drawnOnce) a->recordNow();
  return a;
}

void SvgDocument::renderElement(cairo_t* cr, const std::string& id) const {
  if (m_tooSlow) return;
  RsvgRectangle vp = toRsvg(m_viewBox);
  GError* err = nullptr;
  // librsvg cannot be stopped inside a drawing: the first drawing of a document is timed,
  // and a document that took longer than its budget draws nothing from then on.
  const bool first = !m_drawnOnce;
  m_drawnOnce = true;
  const auto started = std::chrono::steady_clock::now();
  gboolean ok = id.empty() ? rsvg_handle_render_document(m_handle, cr, &vp, &err)
                           : rsvg_handle_render_layer(m_handle, cr, ("#" + id).c_str(), &vp, &err);
  if (!ok && err) {
    trace("[render] cannot draw '" + id + "' of '" + m_path.string() + "': " + firstLine(err));
  }
  if (err) g_error_free(err);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  if (first && seconds > firstDrawBudget()) {
    m_tooSlow = true;
    trace("[render] SVG '" + m_path.string() + "' refused: its first drawing took " + std::to_string(seconds) +
          " s, more than " + std::to_string(firstDrawBudget()) + " s");
  }
}

namespace {

// The box of the pixels with any ink in an image that shows `area` at `scale`.
Rect inkOfImage(cairo_surface_t* img, const Rect& area, double scale) {
  cairo_surface_flush(img);
  const unsigned char* data = cairo_image_surface_get_data(img);
  int w = cairo_image_surface_get_width(img), h = cairo_image_surface_get_height(img);
  int stride = cairo_image_surface_get_stride(img);
  int x0 = w, y0 = h, x1 = -1, y1 = -1;
  for (int y = 0; y < h; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    for (int x = 0; x < w; ++x)
      if (row[x] >> 24) {
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
      }
  }
  if (x1 < 0) return {};
  return {area.x + x0 / scale, area.y + y0 / scale, (x1 - x0 + 1) / scale, (y1 - y0 + 1) / scale};
}

}  // namespace

// Measured from the drawing itself: librsvg's own geometry misplaces elements with
// group opacity and ignores clip paths. A recording gives exact vector extents, except
// where the drawing paints an intermediate group (opacity, masks), which the recording
// counts whole; then the ink is found in a raster of that area.
cairo_surface_t* SvgDocument::record(const std::string& id) const {
  cairo_surface_t* rec = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, nullptr);
  cairo_t* cr = cairo_create(rec);
  renderElement(cr, id);
  cairo_destroy(cr);
  return rec;
}

Rect SvgDocument::inkBounds(cairo_surface_t* rec) const {
  double x = 0, y = 0, w = 0, h = 0;
  cairo_recording_surface_ink_extents(rec, &x, &y, &w, &h);
  Rect extents{x, y, w, h};
  bool grouped = w >= m_viewBox.width && h >= m_viewBox.height;
  if (!grouped || extents.isEmpty()) return extents;
  constexpr double kMaxSide = 2048;
  double scale = std::min({2.0, kMaxSide / w, kMaxSide / h});
  int iw = std::max(1, static_cast<int>(std::ceil(w * scale))),
      ih = std::max(1, static_cast<int>(std::ceil(h * scale)));
  cairo_surface_t* img = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, iw, ih);
  cairo_t* ic = cairo_create(img);
  cairo_scale(ic, scale, scale);
  cairo_set_source_surface(ic, rec, -x, -y);
  cairo_paint(ic);
  cairo_destroy(ic);
  Rect ink = inkOfImage(img, extents, scale);
  cairo_surface_destroy(img);
  return ink;
}

}  // namespace runtime
