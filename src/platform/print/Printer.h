#pragma once
#include <functional>
#include <string>

#include "platform/files/Status.h"
#include "platform/layer/PlatformLayer.h"

namespace platform {

// Where print jobs go (see PrintJob, which makes the PDF). Implementations: CupsPrinter
// (the system's printers), FolderPrinter (each job a PDF file in a folder) and
// RefusingPrinter (every job refused, as when the player cancels the print dialog).
class Printer : public PlatformLayer<Printer> {
 public:
  static constexpr const char* kLayerName = "printer";
  using Done = std::function<void(const Status&)>;

  // Whether a job can start now; when not, the reason is traced ("[print] ...").
  virtual bool ready() = 0;
  // Sends one PDF. The outcome is traced ("[print] sent" or "[print] failed: WHY") and
  // handed to `done`, later, on the event thread.
  virtual void send(std::string pdf, Done done) = 0;

  // Reports an outcome as send() promises; callable from any thread.
  static void finish(Done done, Status status);
};

}  // namespace platform
