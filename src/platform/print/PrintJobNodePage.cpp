/*
 * Draws display objects into a bitmap and hands its surface to the job as a page. One overload
 * crops a single node to an area in its own units; the other fits several nodes, placed as on the
 * stage, onto a sheet of paper. Both work only between start and send.
 */
#include <cairo.h>

#include <algorithm>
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
  // The bitmap is local to this call, so the page takes its own reference to the surface.
  return addImagePage(cairo_surface_reference(page.surface()), area.width, area.height);
}

bool PrintJob::addPage(const std::vector<const runtime::DisplayObject*>& nodes, const runtime::Rect& stageArea,
                       const Paper& paper) {
  if (!m_started || m_sent || nodes.empty() || stageArea.isEmpty()) return false;
  // The tighter side sets the scale: a 1080x720 stage on Letter gives min(540/1080, 720/720) =
  // 0.5, so left is 36 and top 216.
  const double scale =
      std::min((paper.width - 2 * kMargin) / stageArea.width, (paper.height - 2 * kMargin) / stageArea.height);
  const double left = (paper.width - stageArea.width * scale) / 2, top = (paper.height - stageArea.height * scale) / 2;
  runtime::BitmapData page(static_cast<int>(std::ceil(paper.width * kPageScale)),
                           static_cast<int>(std::ceil(paper.height * kPageScale)), true, 0x00000000);
  // The offsets are in points, so the pixel scale must come last.
  const runtime::Matrix stageToPage = runtime::Matrix::translation(-stageArea.x, -stageArea.y)
                                          .concat(runtime::Matrix::scaling(scale, scale))
                                          .concat(runtime::Matrix::translation(left, top))
                                          .concat(runtime::Matrix::scaling(kPageScale, kPageScale));
  for (const runtime::DisplayObject* node : nodes)
    if (node) runtime::drawToBitmap(page, *node, node->concatenatedMatrix().concat(stageToPage), true);
  return addImagePage(cairo_surface_reference(page.surface()), paper.width, paper.height);
}

}  // namespace platform
