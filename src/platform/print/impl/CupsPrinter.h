#pragma once
#include <memory>
#include <optional>
#include <string>

#include "platform/print/Printer.h"

namespace platform {

// The system's printers, through CUPS. Asking CUPS can block, so the printer search and
// the sending run on threads of their own and their answers come back through the event
// loop; a job can start only once a printer is known.
class CupsPrinter final : public Printer {
 public:
  CupsPrinter();

  // Starts a search for the default printer (no-op while one runs). Call at start-up so
  // the answer is in by the time the player asks for a print.
  void probe();
  // Whether the last search found a printer; nullopt before any search has answered.
  std::optional<bool> printerFound() const;
  // The printer jobs go to (the default one, else the first), empty when none.
  std::string printerName() const;

  bool ready() override;
  void send(std::string pdf, Done done) override;

 private:
  struct Search;
  // Shared with the search thread's answer, which may arrive after this printer is gone.
  std::shared_ptr<Search> m_search;
};

}  // namespace platform
