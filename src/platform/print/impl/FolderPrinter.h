#pragma once
#include <string>

#include "platform/print/Printer.h"

namespace platform {

// "Print to file": each job is written into the folder as print-001.pdf, print-002.pdf,
// ... (the first free name), so no job overwrites another. The folder is made when a
// job starts.
class FolderPrinter final : public Printer {
 public:
  // Removes the temporary files of pages whose writing was killed.
  explicit FolderPrinter(std::string folder);
  const std::string& folder() const { return m_folder; }

  bool ready() override;
  void send(std::string pdf, Done done) override;

 private:
  std::string m_folder;
};

// Refuses every job, as a print dialog the player cancels.
class RefusingPrinter final : public Printer {
 public:
  bool ready() override;
  void send(std::string pdf, Done done) override;
};

}  // namespace platform
