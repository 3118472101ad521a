/*
 * Keeps one process-wide record of the print settings and of the last printer search. A probe asks
 * CUPS on a detached thread, which touches none of that record: it only posts the name it found,
 * and the event loop stores it. The command line changes the settings in the same record.
 */
#include "platform/print/Printing.h"

#include <cups/cups.h>

#include <thread>

#include "runtime/core/EventLoop.h"
#include "runtime/core/Runtime.h"

namespace platform {
namespace {

struct ProbeState {
  PrintConfig config;
  std::optional<bool> found;
  std::string printer;
  bool running = false;
};

ProbeState& state() {
  static ProbeState s;
  return s;
}

// Runs off the event thread: cupsGetDests talks to the print server.
std::string findPrinter() {
  cups_dest_t* dests = nullptr;
  int n = cupsGetDests(&dests);
  std::string name;
  // The user's default destination wins, else the first listed; the name is copied out before the
  // list that owns it is freed.
  if (cups_dest_t* d = cupsGetDest(nullptr, nullptr, n, dests)) name = d->name;
  else if (n > 0) name = dests[0].name;
  cupsFreeDests(n, dests);
  return name;
}

}  // namespace

PrintConfig& Printing::config() { return state().config; }

void Printing::probe() {
  ProbeState& s = state();
  if (s.running) return;
  s.running = true;
  std::thread([] {
    std::string name = findPrinter();
    runtime::EventLoop::instance().post([name] {
      ProbeState& st = state();
      st.running = false;
      st.found = !name.empty();
      st.printer = name;
      runtime::trace(name.empty() ? "[print] no printer found" : "[print] printer: " + name);
    });
  }).detach();
}

std::optional<bool> Printing::printerFound() { return state().found; }
const std::string& Printing::printerName() { return state().printer; }

std::vector<std::string> Printing::applyCommandLine(const std::vector<std::string>& args) {
  std::vector<std::string> rest;
  for (std::size_t i = 0; i < args.size(); ++i) {
    // A trailing --print-to with no directory after it is not consumed and goes back to the caller
    // with the other arguments.
    if (args[i] == "--print-to" && i + 1 < args.size()) {
      config().backend = PrintConfig::Backend::Folder;
      config().folder = args[++i];
    } else if (args[i] == "--no-print") {
      config().backend = PrintConfig::Backend::Off;
    } else {
      rest.push_back(args[i]);
    }
  }
  return rest;
}

void Printing::resetForTest() {
  ProbeState& s = state();
  s.config = PrintConfig{};
  s.found.reset();
  s.printer.clear();
}

}  // namespace platform
