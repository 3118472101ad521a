// Checks an art library fully (every manifest, every SVG parsed, every element id found)
// and lists its faults: the build runs it, so the game itself need not parse every
// drawing at start-up. Exit 0 when the art is sound, 1 when it has faults, 2 on misuse.
#include <cstdio>
#include <filesystem>

#include "runtime/clips/ClipLibrary.h"
#include "runtime/trace/Trace.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s ART/library.json\n", argv[0]);
    return 2;
  }
  // Faults are listed below, once each, not as trace lines.
  runtime::setTraceSink([](const std::string&) {});
  runtime::ClipLibrary library;
  const bool sound = library.load(argv[1], runtime::ClipLibrary::ArtCheck::Full);
  for (const auto& e : library.errors()) std::fprintf(stderr, "%s: %s\n", argv[1], e.c_str());
  if (library.symbolNames().empty()) {
    std::fprintf(stderr, "%s: no symbols\n", argv[1]);
    return 1;
  }
  return sound ? 0 : 1;
}
