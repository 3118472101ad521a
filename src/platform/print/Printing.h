#pragma once
#include <optional>
#include <string>
#include <vector>

namespace platform {

// Where print jobs go, for the whole process.
struct PrintConfig {
  enum class Backend {
    System,  // the system's printers (CUPS)
    Folder,  // "print to file": each job is written as a PDF into `folder`
    Off,     // printing refused, as when the player cancels
  };
  Backend backend = Backend::System;
  std::string folder;
};

// Printer discovery. Asking CUPS can block, so it runs on a thread of its own and the
// answer comes back through the event loop; a job can start only once a printer is known.
class Printing {
 public:
  static PrintConfig& config();
  // Starts a search for the default printer (no-op while one runs). Call at start-up so
  // the answer is in by the time the player asks for a print.
  static void probe();
  // Whether the last search found a printer; nullopt before any search has answered.
  static std::optional<bool> printerFound();
  // The printer jobs go to (the default one, else the first), empty when none.
  static const std::string& printerName();
  // Consumes --print-to DIR and --no-print; returns the other arguments in order.
  static std::vector<std::string> applyCommandLine(const std::vector<std::string>& args);
  static void resetForTest();
};

}  // namespace platform
