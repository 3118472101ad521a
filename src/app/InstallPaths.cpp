/*
 * Locates an installed program's art and sounds from the path of its binary, and returns them only
 * when the marker files of both folders exist.
 */
#include "app/InstallPaths.h"

#include <filesystem>

namespace app {

namespace fs = std::filesystem;

// The data folder relative to the binary's, as cmake/Package.cmake installs them.
constexpr const char* kDataFromBinary = CARWASH_DATA_FROM_BINARY;

std::optional<InstalledData> installedData(const std::string& executable) {
  if (executable.empty()) return std::nullopt;
  std::error_code ec;
  // The path is folded as text, without following links: /opt/games/carwash in the header's layout
  // gives /opt/share/games/carwash.
  const fs::path share = (fs::path(executable).parent_path() / kDataFromBinary).lexically_normal();
  InstalledData data{(share / "assets").string(), (share / "sounds").string()};
  // The error_code overloads make an unreadable folder count as missing instead of throwing.
  if (!fs::is_regular_file(fs::path(data.assetDir) / "art" / "library.json", ec) ||
      !fs::is_regular_file(fs::path(data.soundDir) / "sounds.txt", ec))
    return std::nullopt;
  return data;
}

std::string runningExecutable() {
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : self.string();
}

}  // namespace app
