// carwash_manpage TEMPLATE OUT DATE
// Writes the man page: TEMPLATE with @OPTIONS@ replaced by every option of the program's
// table, @VERSION@ by its version and @DATE@ by DATE.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "app/cli/OptionTable.h"

namespace {

void replaceAll(std::string& text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s TEMPLATE OUT DATE\n", argv[0]);
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  if (!in) {
    std::fprintf(stderr, "cannot read %s\n", argv[1]);
    return 1;
  }
  std::string page = text.str();
  replaceAll(page, "@OPTIONS@\n", app::cli::manOptions());
  replaceAll(page, "@VERSION@", std::string(app::cli::version()));
  replaceAll(page, "@DATE@", argv[3]);
  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  out << page;
  out.close();
  if (!out) {
    std::fprintf(stderr, "cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
