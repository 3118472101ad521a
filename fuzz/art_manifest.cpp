// Fuzz target: the art manifest, read, checked and built into the clip library, with
// the house's drawings beside it so that references can resolve.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "runtime/clips/ClipLibrary.h"
#include "runtime/trace/Trace.h"

namespace {

std::filesystem::path artFolder() {
  static const std::filesystem::path folder = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "carwash-fuzz-art-XXXXXX").string();
    static const std::filesystem::path root = mkdtemp(pattern.data());
    std::atexit([] { std::filesystem::remove_all(root); });
    runtime::setTraceSink([](const std::string&) {});
    // A small drawing of two elements for the manifests' "drawing" references.
    std::ofstream(root / "shape.svg") << "<svg xmlns='http://www.w3.org/2000/svg' width='40' height='40'>"
                                         "<rect id='box' width='40' height='40' fill='#3a7'/>"
                                         "<circle id='dot' cx='20' cy='20' r='8' fill='#fc3'/></svg>";
    return root;
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::filesystem::path manifest = artFolder() / "library.json";
  std::ofstream(manifest, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  runtime::ClipLibrary library;
  const bool clean = library.load(manifest);
  if (clean != library.errors().empty()) __builtin_trap();
  for (const auto& name : library.symbolNames()) (void)library.create(name);
  return 0;
}
