#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/files/Status.h"
#include "platform/print/Paper.h"
#include "platform/print/Printer.h"
#include "runtime/display/BitmapData.h"
#include "runtime/geom/Geom.h"

typedef struct _cairo_surface cairo_surface_t;

namespace runtime {
class DisplayObject;
}

namespace platform {

// One print job: start, add pages, send. Each page is the given area of a node or a
// bitmap, one pixel to one point, on a PDF page of the area's size (the printer fits it
// to its paper). The PDF goes to the printer in use (Printer::instance()); the outcome
// comes back on the event thread.
class PrintJob {
 public:
  using Done = Printer::Done;

  PrintJob() = default;
  ~PrintJob();
  PrintJob(const PrintJob&) = delete;
  PrintJob& operator=(const PrintJob&) = delete;

  // False when nothing can be printed now (the printer refuses, none is known yet, or
  // this job already started or sent): the caller then stops.
  bool start();
  // The area is in the node's (or bitmap's) own units. False when the job has not
  // started or the area is empty.
  bool addPage(const runtime::DisplayObject& node, const runtime::Rect& area);
  bool addPage(const runtime::BitmapData& bitmap, const runtime::Rect& area);
  // A page of the paper's size showing the nodes as they stand on the stage, drawn in
  // this order: the stage's area, fitted within a margin of kMargin and centred. False
  // when the job has not started, no node is given or the area is empty.
  bool addPage(const std::vector<const runtime::DisplayObject*>& nodes, const runtime::Rect& stageArea,
               const Paper& paper);
  // Sends the pages; `done` runs later on the event thread. A job with no pages, or
  // one not started, fails (also through `done`).
  void send(Done done = {});

  bool started() const { return m_started; }
  int pageCount() const { return static_cast<int>(m_pages.size()); }
  // Render pixels per point: pages are drawn at this scale for a sharper print.
  static constexpr double kPageScale = 2.0;
  // Points left blank round a fitted picture: half an inch, within any printer's reach.
  static constexpr double kMargin = 36.0;

 private:
  struct Page {
    cairo_surface_t* image = nullptr;  // owned
    double width = 0, height = 0;      // points
  };
  bool addImagePage(cairo_surface_t* image, double width, double height);
  void clearPages();

  bool m_started = false;
  bool m_sent = false;
  std::vector<Page> m_pages;
};

// Makes the PDF of pages (each an image drawn to fill a page of the given size).
Status renderPdf(const std::vector<std::pair<cairo_surface_t*, runtime::Rect>>& pages, std::string& out);

}  // namespace platform
