/*
 * Finds a printer and sends PDFs to it through CUPS, with each blocking call on a detached thread.
 * Search results are posted to the event loop and stored in a shared Search, which ready and send
 * read there. A job's result goes back through finish.
 */
#include "platform/print/impl/CupsPrinter.h"

#include <cups/cups.h>
#include <glib.h>
#include <glib/gstdio.h>
#include <unistd.h>

#include <thread>

#include "runtime/core/EventLoop.h"
#include "runtime/trace/Trace.h"

namespace platform {

// Read and written on the event thread only.
struct CupsPrinter::Search {
  std::optional<bool> found;
  std::string printer;
  bool running = false;
};

namespace {

// Runs off the event thread: cupsGetDests talks to the print server.
std::string findPrinter() {
  cups_dest_t* dests = nullptr;
  int n = cupsGetDests(&dests);
  std::string name;
  // A null name asks for the default destination. The name is copied out before the list is freed.
  if (cups_dest_t* d = cupsGetDest(nullptr, nullptr, n, dests)) name = d->name;
  else if (n > 0) name = dests[0].name;
  cupsFreeDests(n, dests);
  return name;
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
  // Only the unique name is needed; the contents are written through the path below.
  close(fd);
  std::string path = tmpPath;
  g_free(tmpPath);
  if (!g_file_set_contents(path.c_str(), pdf.data(), static_cast<gssize>(pdf.size()), nullptr)) {
    g_remove(path.c_str());
    return Status::failure("could not write the print file");
  }
  cups_option_t* options = nullptr;
  int n = cupsAddOption("fit-to-page", "true", 0, &options);
  // The return value is the job's id, and 0 means that CUPS did not take the job.
  int job = cupsPrintFile(printer.c_str(), path.c_str(), "Car wash", n, options);
  cupsFreeOptions(n, options);
  g_remove(path.c_str());
  if (job == 0) return Status::failure(cupsLastErrorString());
  return Status::success();
}

}  // namespace

CupsPrinter::CupsPrinter() : m_search(std::make_shared<Search>()) {}

void CupsPrinter::probe() {
  if (m_search->running) return;
  m_search->running = true;
  // The thread holds the Search and not `this`, so the printer may be destroyed while it runs.
  std::thread([search = m_search] {
    std::string name = findPrinter();
    runtime::EventLoop::instance().post([search, name] {
      search->running = false;
      search->found = !name.empty();
      search->printer = name;
      runtime::trace(name.empty() ? "[print] no printer found" : "[print] printer: " + name);
    });
  }).detach();
}

std::optional<bool> CupsPrinter::printerFound() const { return m_search->found; }
std::string CupsPrinter::printerName() const { return m_search->printer; }

bool CupsPrinter::ready() {
  if (printerFound().value_or(false)) return true;
  // Searches only while no answer has come; a search that found nothing is not repeated here. This
  // call still returns false, as the answer arrives later.
  if (!printerFound()) probe();
  runtime::trace("[print] no printer");
  return false;
}

void CupsPrinter::send(std::string pdf, Done done) {
  // The printer's name is copied before the thread starts, so the worker never touches the Search.
  std::thread([printer = printerName(), pdf = std::move(pdf), done = std::move(done)]() mutable {
    finish(std::move(done), sendToPrinter(printer, pdf));
  }).detach();
}

}  // namespace platform
