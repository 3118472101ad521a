/*
 * Gets a data folder ready and uses a marker file to tell the program's own folders from others. A
 * missing folder is created and an empty one adopted, while a filled folder without the marker can
 * be used but is neither marked nor emptied.
 */
#include "app/DataDir.h"

#include <filesystem>
#include <fstream>

namespace app {

namespace fs = std::filesystem;

bool prepareDataDir(const std::string& dir, bool fresh, std::string& error) {
  std::error_code ec;
  const fs::path root(dir);
  const fs::path marker = root / kDataDirMarker;
  bool ours = true;  // made here or empty: safe to mark as ours
  if (fs::exists(root, ec)) {
    if (!fs::is_directory(root, ec)) {
      error = "data folder " + dir + " is not a folder";
      return false;
    }
    const bool empty = fs::is_empty(root, ec);
    // Looked up before anything is removed or written, so it describes the folder as found.
    ours = empty || fs::exists(marker, ec);
    if (fresh && !empty) {
      if (!fs::exists(marker, ec)) {
        error = "refusing to empty " + dir + ": it holds files but was not made by this program (no " + kDataDirMarker +
                ")";
        return false;
      }
      for (const auto& entry : fs::directory_iterator(root, ec)) {
        // The marker stays throughout, so a folder left half emptied by an error can still be
        // emptied next time.
        if (entry.path().filename() == kDataDirMarker) continue;
        fs::remove_all(entry.path(), ec);
        if (ec) {
          error = "cannot empty " + dir + ": " + ec.message();
          return false;
        }
      }
    }
  } else if (!fs::create_directories(root, ec)) {
    error = "cannot create data folder " + dir + ": " + ec.message();
    return false;
  }
  if (ours && !fs::exists(marker, ec)) {
    std::ofstream(marker) << "Data folder of carwash; --fresh-data may empty it.\n";
    // The temporary stream is closed by now, so a missing file means it could not be created.
    if (!fs::exists(marker, ec)) {
      error = "cannot write in data folder " + dir;
      return false;
    }
  }
  return true;
}

}  // namespace app
