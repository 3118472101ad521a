#include <librsvg/rsvg.h>

#include <map>

#include "runtime/clips/Leaves.h"
#include "runtime/render/DrawContext.h"

namespace runtime::clips {
namespace {

namespace fs = std::filesystem;

// One parsed SVG file, shared by every leaf that draws from it.
class SvgDocument {
 public:
  explicit SvgDocument(const fs::path& file) {
    GError* error = nullptr;
    m_handle = rsvg_handle_new_from_file(file.c_str(), &error);
    if (error) g_error_free(error);
    if (!m_handle) return;
    // The viewport is the viewBox itself, so that SVG user units are local units.
    gboolean hasW = FALSE, hasH = FALSE, hasBox = FALSE;
    RsvgLength w{}, h{};
    RsvgRectangle box{};
    rsvg_handle_get_intrinsic_dimensions(m_handle, &hasW, &w, &hasH, &h, &hasBox, &box);
    if (hasBox) {
      m_viewport = box;
    } else {
      double pw = 0, ph = 0;
      rsvg_handle_get_intrinsic_size_in_pixels(m_handle, &pw, &ph);
      m_viewport = {0, 0, pw > 0 ? pw : 100, ph > 0 ? ph : 100};
    }
  }
  ~SvgDocument() {
    if (m_handle) g_object_unref(m_handle);
  }
  SvgDocument(const SvgDocument&) = delete;
  SvgDocument& operator=(const SvgDocument&) = delete;

  bool ok() const { return m_handle != nullptr; }
  void render(cairo_t* cr, const char* id) const {
    if (!m_handle) return;
    rsvg_handle_render_layer(m_handle, cr, id, &m_viewport, nullptr);
  }
  Rect inkBounds(const char* id) const {
    if (!m_handle) return {};
    RsvgRectangle ink{}, logical{};
    if (!rsvg_handle_get_geometry_for_layer(m_handle, id, &m_viewport, &ink, &logical, nullptr)) return {};
    return Rect{ink.x, ink.y, ink.width, ink.height};
  }

 private:
  RsvgHandle* m_handle = nullptr;
  RsvgRectangle m_viewport{};
};

std::map<fs::path, std::shared_ptr<const SvgDocument>>& documents() {
  static std::map<fs::path, std::shared_ptr<const SvgDocument>> docs;
  return docs;
}

std::shared_ptr<const SvgDocument> document(const fs::path& file) {
  auto& docs = documents();
  auto it = docs.find(file);
  if (it != docs.end()) return it->second;
  auto doc = std::make_shared<const SvgDocument>(file);
  docs[file] = doc;
  return doc;
}

// A leaf showing one SVG file or one element of it; the drawing's origin is local (0, 0).
class DrawingLeaf : public DisplayObject {
 public:
  DrawingLeaf(std::shared_ptr<const SvgDocument> doc, std::string id, double ox, double oy)
      : m_doc(std::move(doc)), m_id(std::move(id)), m_ox(ox), m_oy(oy) {
    Rect ink = m_doc->inkBounds(idOrNull());
    m_bounds = Rect{ink.x - m_ox, ink.y - m_oy, ink.width, ink.height};
  }

  Rect contentBounds() const override { return m_bounds; }

  bool hitTestContent(Point local) const override {
    if (!m_bounds.contains(local)) return false;
    // Draw the one pixel under the point and look at its coverage.
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
    cairo_t* cr = cairo_create(s);
    cairo_translate(cr, -(local.x + m_ox) + 0.5, -(local.y + m_oy) + 0.5);
    m_doc->render(cr, idOrNull());
    cairo_destroy(cr);
    cairo_surface_flush(s);
    const bool hit = cairo_image_surface_get_data(s)[0] > 0;
    cairo_surface_destroy(s);
    return hit;
  }

  void drawContent(DrawContext& ctx) const override {
    cairo_t* cr = ctx.cairo();
    cairo_save(cr);
    cairo_translate(cr, -m_ox, -m_oy);
    m_doc->render(cr, idOrNull());
    cairo_restore(cr);
  }

 private:
  const char* idOrNull() const { return m_idRef.empty() ? nullptr : m_idRef.c_str(); }

  std::shared_ptr<const SvgDocument> m_doc;
  std::string m_id;
  std::string m_idRef = m_id.empty() ? std::string() : "#" + m_id;
  double m_ox, m_oy;
  Rect m_bounds{};
};

}  // namespace

NodePtr makeDrawingNode(const DrawingRef& d) {
  return std::make_shared<DrawingLeaf>(document(d.file), d.id, d.originX, d.originY);
}

void forgetDrawings() { documents().clear(); }

}  // namespace runtime::clips
