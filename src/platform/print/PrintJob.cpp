#include "platform/print/PrintJob.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <cups/cups.h>
#include <glib.h>
#include <glib/gstdio.h>

#include <unistd.h>

#include <cmath>
#include <thread>

#include "platform/print/Printing.h"
#include "runtime/core/EventLoop.h"
#include "runtime/core/Runtime.h"

namespace platform {
namespace {

cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

// May run on the sending thread: everything it reports goes through the event loop.
void finish(PrintJob::Done done, Status status) {
  runtime::EventLoop::instance().post([done = std::move(done), status] {
    runtime::trace(status ? "[print] sent" : "[print] failed: " + status.error);
    if (done) done(status);
  });
}

std::string freeFileName(const std::string& folder) {
  for (int n = 1;; ++n) {
    gchar* name = g_strdup_printf("print-%03d.pdf", n);
    gchar* path = g_build_filename(folder.c_str(), name, nullptr);
    std::string p = path;
    g_free(name);
    g_free(path);
    if (!g_file_test(p.c_str(), G_FILE_TEST_EXISTS)) return p;
  }
}

// Runs off the event thread: CUPS may wait on the print server.
Status sendToPrinter(const std::string& printer, const std::string& pdf) {
  gchar* tmpPath = nullptr;
  GError* err = nullptr;
  int fd = g_file_open_tmp("carwash-print-XXXXXX.pdf", &tmpPath, &err);
  if (fd < 0) {
    Status s = Status::failure(std::string("temporary file: ") + (err ? err->message : "?"));
    if (err) g_error_free(err);
    return s;
  }
  close(fd);
  std::string path = tmpPath;
  g_free(tmpPath);
  if (!g_file_set_contents(path.c_str(), pdf.data(), static_cast<gssize>(pdf.size()), nullptr)) {
    g_remove(path.c_str());
    return Status::failure("could not write the print file");
  }
  cups_option_t* options = nullptr;
  int n = cupsAddOption("fit-to-page", "true", 0, &options);
  int job = cupsPrintFile(printer.c_str(), path.c_str(), "Car wash", n, options);
  cupsFreeOptions(n, options);
  g_remove(path.c_str());
  if (job == 0) return Status::failure(cupsLastErrorString());
  return Status::success();
}

}  // namespace

Status renderPdf(const std::vector<std::pair<cairo_surface_t*, runtime::Rect>>& pages, std::string& out) {
  if (pages.empty()) return Status::failure("no pages");
  out.clear();
  const runtime::Rect& first = pages.front().second;
  cairo_surface_t* pdf = cairo_pdf_surface_create_for_stream(appendBytes, &out, first.width, first.height);
  cairo_t* cr = cairo_create(pdf);
  for (const auto& [image, size] : pages) {
    cairo_pdf_surface_set_size(pdf, size.width, size.height);
    cairo_save(cr);
    double iw = cairo_image_surface_get_width(image), ih = cairo_image_surface_get_height(image);
    cairo_scale(cr, size.width / iw, size.height / ih);
    cairo_set_source_surface(cr, image, 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_show_page(cr);
  }
  cairo_destroy(cr);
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
  const PrintConfig& config = Printing::config();
  switch (config.backend) {
    case PrintConfig::Backend::Off:
      runtime::trace("[print] printing is off");
      return false;
    case PrintConfig::Backend::Folder:
      if (config.folder.empty() || g_mkdir_with_parents(config.folder.c_str(), 0755) != 0) {
        runtime::trace("[print] print folder unusable: " + config.folder);
        return false;
      }
      break;
    case PrintConfig::Backend::System:
      if (!Printing::printerFound().value_or(false)) {
        if (!Printing::printerFound()) Printing::probe();
        runtime::trace("[print] no printer");
        return false;
      }
      break;
  }
  m_started = true;
  return true;
}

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
  int h = static_cast<int>(std::ceil(area.height * kPageScale));
  cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cairo_t* cr = cairo_create(image);
  cairo_scale(cr, kPageScale, kPageScale);
  cairo_surface_flush(bitmap.surface());
  cairo_set_source_surface(cr, bitmap.surface(), -area.x, -area.y);
  cairo_paint(cr);
  cairo_destroy(cr);
  return addImagePage(image, area.width, area.height);
}

void PrintJob::send(Done done) {
  if (!m_started || m_sent) {
    finish(std::move(done), Status::failure("print job not started"));
    return;
  }
  m_sent = true;
  m_started = false;
  std::vector<std::pair<cairo_surface_t*, runtime::Rect>> pages;
  for (const Page& p : m_pages) pages.push_back({p.image, {0, 0, p.width, p.height}});
  std::string pdf;
  Status made = renderPdf(pages, pdf);
  clearPages();
  if (!made) {
    finish(std::move(done), made);
    return;
  }
  const PrintConfig& config = Printing::config();
  if (config.backend == PrintConfig::Backend::Folder) {
    std::string path = freeFileName(config.folder);
    GError* err = nullptr;
    Status s = Status::success();
    if (!g_file_set_contents(path.c_str(), pdf.data(), static_cast<gssize>(pdf.size()), &err)) {
      s = Status::failure(std::string("write ") + path + ": " + (err ? err->message : "?"));
      if (err) g_error_free(err);
    } else {
      runtime::trace("[print] wrote " + path);
    }
    finish(std::move(done), s);
    return;
  }
  std::string printer = Printing::printerName();
  std::thread([printer, pdf = std::move(pdf), done = std::move(done)]() mutable {
    finish(std::move(done), sendToPrinter(printer, pdf));
  }).detach();
}

}  // namespace platform
