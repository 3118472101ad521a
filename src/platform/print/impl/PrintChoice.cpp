#include "platform/print/impl/PrintChoice.h"

namespace platform {

std::vector<std::string> PrintChoice::take(const std::vector<std::string>& args, PrintChoice& out) {
  std::vector<std::string> rest;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--print-to" && i + 1 < args.size()) {
      out.kind = Kind::Folder;
      out.folder = args[++i];
    } else if (args[i] == "--no-print") {
      out.kind = Kind::Refuse;
    } else {
      rest.push_back(args[i]);
    }
  }
  return rest;
}

}  // namespace platform
