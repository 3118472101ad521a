#include <cairo.h>

#include <cmath>

#include "platform/print/PrintJob.h"
#include "runtime/display/DisplayObject.h"
#include "runtime/render/Renderer.h"

namespace platform {

bool PrintJob::addPage(const runtime::DisplayObject& node, const runtime::Rect& area) {
  if (!m_started || m_sent || area.isEmpty()) return false;
  int w = static_cast<int>(std::ceil(area.width * kPageScale));
  int h = static_cast<int>(std::ceil(area.height * kPageScale));
  runtime::BitmapData page(w, h, true, 0x00000000);
  // The node's area, moved to the page's corner and drawn at the page scale.
  runtime::Matrix m =
      runtime::Matrix::translation(-area.x, -area.y).concat(runtime::Matrix::scaling(kPageScale, kPageScale));
  runtime::drawToBitmap(page, node, m, true);
  return addImagePage(cairo_surface_reference(page.surface()), area.width, area.height);
}

}  // namespace platform
