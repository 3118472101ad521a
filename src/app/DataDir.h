#pragma once
#include <string>

namespace app {

// The file that marks a folder as one this program made for its data; --fresh-data
// empties only folders that carry it (or are empty), never some other folder named by
// mistake.
inline constexpr const char* kDataDirMarker = ".carwash-data";

// Creates `dir` when missing and marks it; with `fresh`, first removes everything in it.
// False with `error` set when the folder cannot be made, or is not ours to empty.
bool prepareDataDir(const std::string& dir, bool fresh, std::string& error);

}  // namespace app
