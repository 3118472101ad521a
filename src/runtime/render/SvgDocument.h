#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "runtime/geom/Geom.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;
typedef struct _RsvgHandle RsvgHandle;

namespace runtime {

class SvgDocument;

// One drawing of a document: the whole file, or one element drawn where it stands in it.
// Instances of a symbol share it, so its bounds and hit mask are worked out once.
class SvgArt {
 public:
  SvgArt(const SvgDocument& doc, std::string id);
  ~SvgArt();
  SvgArt(const SvgArt&) = delete;
  SvgArt& operator=(const SvgArt&) = delete;
  const std::string& id() const { return m_id; }
  const SvgDocument& document() const { return m_doc; }
  // Ink bounds in the SVG's user units; empty when it draws nothing. Worked out on first
  // use (a drawing made but not shown yet costs nothing at start-up).
  const Rect& bounds() const;
  // Draws in user units at the context's current transform.
  void render(cairo_t* cr) const;
  // Whether a user-space point lies on drawn pixels (alpha probe of a cached mask).
  bool hitTest(Point user) const;

 private:
  void buildHitMask() const;
  const SvgDocument& m_doc;
  std::string m_id;
  // The bounds come from a recording of the drawing: made at once for a document's first
  // drawing (which is timed, see SvgDocument::renderElement), else on first use.
  friend class SvgDocument;
  void recordNow() const;
  mutable cairo_surface_t* m_recording = nullptr;
  mutable bool m_boundsKnown = false;
  mutable Rect m_bounds;
  // The hit mask: one alpha byte per cell of 1 / m_hitScale user units.
  mutable bool m_hitBuilt = false;
  mutable std::vector<std::uint8_t> m_hit;
  mutable int m_hitW = 0, m_hitH = 0;
  mutable double m_hitScale = 1;
};

// A parsed SVG file. Documents are shared through a cache keyed by path; a drawing keeps
// the document it was made with, so reloading changes only drawings made after.
class SvgDocument : public std::enable_shared_from_this<SvgDocument> {
 public:
  // The cached document of a file, parsed on first use; null (and one trace line) when
  // the file cannot be read or parsed.
  static std::shared_ptr<SvgDocument> load(const std::filesystem::path& file);
  // Drops cached documents whose file changed on disk since it was read (an artist's
  // edit shows in drawings made afterwards). Returns how many were dropped.
  static int reloadChanged();
  static void clearCache();
  // How long the first drawing of a document may take before the document is refused
  // (5 s); a test sets it to 0 to see a refusal.
  static void setFirstDrawBudgetForTest(double seconds);

  ~SvgDocument();
  SvgDocument(const SvgDocument&) = delete;
  SvgDocument& operator=(const SvgDocument&) = delete;

  const std::filesystem::path& path() const { return m_path; }
  bool hasElement(const std::string& id) const;
  // The drawing of an element (empty id: the whole document); null when there is no
  // such element. The same object for the same id.
  std::shared_ptr<const SvgArt> art(const std::string& id) const;
  // The user-space rectangle the document maps onto its canvas.
  const Rect& viewBox() const { return m_viewBox; }

 private:
  friend class SvgArt;
  SvgDocument(std::filesystem::path path, RsvgHandle* handle);
  void renderElement(cairo_t* cr, const std::string& id) const;
  // The element drawn into a recording surface (the caller's to destroy), and the ink
  // bounds of such a recording.
  cairo_surface_t* record(const std::string& id) const;
  Rect inkBounds(cairo_surface_t* recording) const;

  std::filesystem::path m_path;
  RsvgHandle* m_handle;
  Rect m_viewBox;
  mutable std::map<std::string, std::weak_ptr<const SvgArt>> m_arts;
  mutable bool m_drawnOnce = false;
  mutable bool m_tooSlow = false;  // its first drawing overran the budget: it draws nothing
};

using SvgDocumentPtr = std::shared_ptr<SvgDocument>;
using SvgArtPtr = std::shared_ptr<const SvgArt>;

}  // namespace runtime
