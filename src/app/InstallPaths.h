#pragma once
#include <optional>
#include <string>

namespace app {

// Where an installed program keeps its art and sounds: the data folder the install put
// beside its binary (PREFIX/share/games/carwash for PREFIX/games/carwash, as the package
// installs them), found from the binary's own place, so a package unpacked anywhere
// works. nullopt when the binary does not stand in such a tree (a build folder): then the
// build's own folders are used.
struct InstalledData {
  std::string assetDir;  // holds art/library.json
  std::string soundDir;  // holds sounds.txt and the sounds
};
std::optional<InstalledData> installedData(const std::string& executable);

// The running program's file (/proc/self/exe), or empty when unknown.
std::string runningExecutable();

}  // namespace app
