/*
 * Shows shared SVG art as a display leaf by shifting between local coordinates and the SVG's user
 * space: the origin is subtracted for bounds and drawing, and added for hit tests.
 */
#include "runtime/render/SvgShape.h"

#include <cstring>

#include <cairo.h>

#include "runtime/display/DrawContext.h"

namespace runtime {

const void* SvgShape::sharedDrawing(std::uint64_t& version) const {
  // The version is mixed from the raw bits of the origin, so shapes with the same art and
  // bit-identical origins report the same pair.
  std::uint64_t x = 0, y = 0;
  std::memcpy(&x, &m_origin.x, sizeof x);
  std::memcpy(&y, &m_origin.y, sizeof y);
  version = x * 31 + y;
  return m_art.get();
}

SvgShape::SvgShape(SvgArtPtr art, Point origin) : m_art(std::move(art)), m_origin(origin) {}

std::shared_ptr<SvgShape> SvgShape::fromFile(const std::filesystem::path& file, const std::string& id, Point origin) {
  auto doc = SvgDocument::load(file);
  if (!doc) return nullptr;
  auto art = doc->art(id);
  if (!art) return nullptr;
  return std::make_shared<SvgShape>(std::move(art), origin);
}

Rect SvgShape::contentBounds() const {
  Rect b = m_art->bounds();
  if (b.isEmpty()) return {};
  // With an origin x of 10, ink starting at user x 30 starts at local x 20.
  return {b.x - m_origin.x, b.y - m_origin.y, b.width, b.height};
}

bool SvgShape::hitTestContent(Point local) const {
  return m_art->hitTest({local.x + m_origin.x, local.y + m_origin.y});
}

void SvgShape::drawContent(DrawContext& ctx) const {
  cairo_t* cr = ctx.cairo();
  cairo_save(cr);
  cairo_translate(cr, -m_origin.x, -m_origin.y);
  m_art->render(cr);
  cairo_restore(cr);
}

}  // namespace runtime
