#pragma once
#include <string>
#include <vector>

namespace platform {

// The player's (or the script's) choice of where prints go, from the command line:
// --print-to DIR (a FolderPrinter), --no-print (a RefusingPrinter), else the system's
// printers. main makes the printer it names.
struct PrintChoice {
  enum class Kind { System, Folder, Refuse };
  Kind kind = Kind::System;
  std::string folder;

  // Consumes --print-to DIR and --no-print; returns the other arguments in order. DIR must
  // be a folder, or one that can be made (it is made now, so a print never finds out
  // later); otherwise `error` says why.
  static std::vector<std::string> take(const std::vector<std::string>& args, PrintChoice& out,
                                       std::string* error = nullptr);
};

}  // namespace platform
