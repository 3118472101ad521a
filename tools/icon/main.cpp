// carwash_icon LIBRARY.json OUT_DIR SIZE...
// The desktop icon from the game's own art (app/icon), written as
// OUT_DIR/SIZExSIZE/apps/com.studio.carwash.png for each size.
#include <cairo.h>

#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>

#include "app/icon/AppIcon.h"
#include "runtime/clips/ClipLibrary.h"

namespace {

// A whole number from `lo` to `hi`, or nullopt.
std::optional<int> wholeNumber(const char* text, int lo, int hi) {
  int v = 0;
  const char* end = text + std::strlen(text);
  const auto [p, ec] = std::from_chars(text, end, v);
  // from_chars stops at the first character that is not a digit, so "64px" gives 64 with p at the
  // "p" and is refused here. Empty text, a leading space or "+", and a number too big for int all
  // set ec.
  if (ec != std::errc() || p != end || v < lo || v > hi) return std::nullopt;
  return v;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s LIBRARY.json OUT_DIR SIZE...\n", argv[0]);
    return 2;
  }
  if (!runtime::ClipLibrary::instance().load(argv[1]))
    std::fprintf(stderr, "%s has faults (see above); drawing what there is\n", argv[1]);
  for (int i = 3; i < argc; ++i) {
    // Sizes are checked one at a time as they are reached: with "64 9999", the 64 icon is already
    // on disk when 9999 ends the run with 2.
    const auto size = wholeNumber(argv[i], 8, 1024);
    if (!size) {
      std::fprintf(stderr, "icon size %s is not from 8 to 1024\n", argv[i]);
      return 2;
    }
    std::string error;
    const app::IconImage icon = app::drawAppIcon(*size, error);
    if (!icon) {
      std::fprintf(stderr, "%s: %s\n", argv[1], error.c_str());
      return 1;
    }
    const std::filesystem::path dir =
        std::filesystem::path(argv[2]) / (std::to_string(*size) + "x" + std::to_string(*size)) / "apps";
    // Cairo opens the PNG for writing but makes no directories, so this must come first.
    // Directories that already exist are fine.
    std::filesystem::create_directories(dir);
    const std::string file = (dir / "com.studio.carwash.png").string();
    if (const cairo_status_t st = cairo_surface_write_to_png(icon.get(), file.c_str()); st != CAIRO_STATUS_SUCCESS) {
      std::fprintf(stderr, "cannot write %s: %s\n", file.c_str(), cairo_status_to_string(st));
      return 1;
    }
  }
  return 0;
}
