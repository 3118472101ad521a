/*
 * Collects page images and turns them into one PDF for the current Printer. start() opens the job
 * if the printer is ready, addPage() copies bitmap areas into surfaces the job owns, and send()
 * renders them with cairo, frees them and passes the bytes on. A job can be sent only once.
 */
#include "platform/print/PrintJob.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <cmath>

#include "platform/print/Printer.h"

namespace platform {
namespace {

// Cairo calls this for each piece of the PDF; the closure is the output string.
cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

Status renderPdf(const std::vector<std::pair<cairo_surface_t*, runtime::Rect>>& pages, std::string& out) {
  if (pages.empty()) return Status::failure("no pages");
  out.clear();
  const runtime::Rect& first = pages.front().second;
  cairo_surface_t* pdf = cairo_pdf_surface_create_for_stream(appendBytes, &out, first.width, first.height);
  cairo_t* cr = cairo_create(pdf);
  for (const auto& [image, size] : pages) {
    // The size must be set before anything is drawn on the page, and is set each time because
    // pages may differ.
    cairo_pdf_surface_set_size(pdf, size.width, size.height);
    cairo_save(cr);
    double iw = cairo_image_surface_get_width(image), ih = cairo_image_surface_get_height(image);
    // Stretches the image to the page: 400 pixels on a width of 200 scale by 0.5. The save and
    // restore keep one page's scale from multiplying into the next.
    cairo_scale(cr, size.width / iw, size.height / ih);
    cairo_set_source_surface(cr, image, 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_show_page(cr);
  }
  cairo_destroy(cr);
  // Finishing writes the rest of the PDF into `out`, so the status is read only afterwards.
  cairo_surface_finish(pdf);
  cairo_status_t st = cairo_surface_status(pdf);
  cairo_surface_destroy(pdf);
  if (st != CAIRO_STATUS_SUCCESS) return Status::failure(std::string("PDF: ") + cairo_status_to_string(st));
  return Status::success();
}

PrintJob::~PrintJob() { clearPages(); }

void PrintJob::clearPages() {
  for (Page& p : m_pages) cairo_surface_destroy(p.image);
  m_pages.clear();
}

bool PrintJob::start() {
  if (m_started || m_sent) return false;
  if (!Printer::instance().ready()) return false;
  m_started = true;
  return true;
}

// Takes ownership of the image: a bad one is destroyed here, a good one by clearPages().
bool PrintJob::addImagePage(cairo_surface_t* image, double width, double height) {
  if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(image);
    return false;
  }
  m_pages.push_back({image, width, height});
  return true;
}

bool PrintJob::addPage(const runtime::BitmapData& bitmap, const runtime::Rect& area) {
  if (!m_started || m_sent || area.isEmpty() || !bitmap.surface()) return false;
  // A copy of the area now, so later changes of the bitmap do not reach the page.
  int w = static_cast<int>(std::ceil(area.width * kPageScale));
  // Rounded up so a partial pixel at the edge is kept: 10.2 becomes 11.
  int h = static_cast<int>(std::ceil(area.height * kPageScale));
  cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cairo_t* cr = cairo_create(image);
  cairo_scale(cr, kPageScale, kPageScale);
  // Completes pending drawing on the bitmap before it is read as a source.
  cairo_surface_flush(bitmap.surface());
  // The shift brings the area's corner to the page's origin: for an area at (30, 20), that bitmap
  // point lands at (0, 0).
  cairo_set_source_surface(cr, bitmap.surface(), -area.x, -area.y);
  cairo_paint(cr);
  cairo_destroy(cr);
  return addImagePage(image, area.width, area.height);
}

void PrintJob::send(Done done) {
  if (!m_started || m_sent) {
    Printer::finish(std::move(done), Status::failure("print job not started"));
    return;
  }
  // Set before rendering, so a job whose PDF fails is used up too.
  m_sent = true;
  m_started = false;
  std::vector<std::pair<cairo_surface_t*, runtime::Rect>> pages;
  for (const Page& p : m_pages) pages.push_back({p.image, {0, 0, p.width, p.height}});
  std::string pdf;
  Status made = renderPdf(pages, pdf);
  // `pages` only borrows the surfaces, so they can be freed once rendering is over, whether or not
  // it succeeded.
  clearPages();
  if (!made) {
    Printer::finish(std::move(done), made);
    return;
  }
  Printer::instance().send(std::move(pdf), std::move(done));
}

}  // namespace platform
