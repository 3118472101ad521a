// Fuzz target: a local store file as found on the device. Whatever it holds, the store
// opens as a record, and what it then writes reads back the same on the next start.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/files/Paths.h"
#include "platform/store/LocalStore.h"
#include "runtime/trace/Trace.h"

namespace {

const std::filesystem::path& storesFolder() {
  static const std::filesystem::path folder = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "carwash-fuzz-store-XXXXXX").string();
    // Static so that the captureless exit handler can use it; it is built before the handler is
    // registered, so it is still alive when that runs.
    static const std::string root = mkdtemp(pattern.data());
    std::atexit([] { std::filesystem::remove_all(root); });
    platform::setDataDir(root);
    runtime::setTraceSink([](const std::string&) {});
    std::filesystem::create_directories(platform::placeRoot(platform::Place::App) + "/stores");
    return std::filesystem::path(platform::placeRoot(platform::Place::App)) / "stores";
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::filesystem::path& folder = storesFolder();
  // Emptied for each input, so that a result depends on that input alone and can be reproduced.
  for (const auto& entry : std::filesystem::directory_iterator(folder)) std::filesystem::remove_all(entry.path());
  // The temporary stream closes at the end of this statement, so the bytes are in the file before
  // the store opens.
  std::ofstream(folder / "Tobbler3.json", std::ios::binary)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  platform::LocalStore::closeAllForTest();
  auto store = platform::LocalStore::open("Tobbler3");
  if (!store->data().is_object()) __builtin_trap();
  // A copy taken before set, to compare with later.
  const nlohmann::json loaded = store->data();
  if (!store->set("SCROE", 120)) return 0;
  platform::LocalStore::closeAllForTest();
  auto reopened = platform::LocalStore::open("Tobbler3");
  // An input of {"a":1} must come back as {"a":1,"SCROE":120}; a SCROE already there is replaced.
  nlohmann::json expected = loaded;
  expected["SCROE"] = 120;
  if (reopened->data() != expected) __builtin_trap();
  platform::LocalStore::closeAllForTest();
  return 0;
}
