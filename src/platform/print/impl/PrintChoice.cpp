/*
 * Picks the print options out of the command line and passes the rest on in order. A later option
 * overrides the kind set by an earlier one, and a folder is checked and made as it is read.
 */
#include "platform/print/impl/PrintChoice.h"

#include "platform/files/FileIo.h"

namespace platform {
namespace {

std::string unusableFolder(const std::string& folder) {
  if (folder.empty()) return "--print-to needs a folder";
  if (fileExists(folder)) return "--print-to needs a folder, not the file " + folder;
  if (Status made = makeFolders(folder); !made) return "--print-to: " + made.error;
  return {};
}

}  // namespace

std::vector<std::string> PrintChoice::take(const std::vector<std::string>& args, PrintChoice& out, std::string* error) {
  std::vector<std::string> rest;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const bool inlineValue = args[i].rfind("--print-to=", 0) == 0;
    if (inlineValue || (args[i] == "--print-to" && i + 1 < args.size())) {
      out.kind = Kind::Folder;
      // "--print-to=" is 11 characters long; in the two-argument form ++i also skips the folder.
      out.folder = inlineValue ? args[i].substr(11) : args[++i];
      // Only the first problem is kept, and parsing goes on after it.
      if (std::string why = unusableFolder(out.folder); !why.empty() && error && error->empty()) *error = why;
    } else if (args[i] == "--no-print") {
      out.kind = Kind::Refuse;
    } else {
      rest.push_back(args[i]);
    }
  }
  return rest;
}

}  // namespace platform
