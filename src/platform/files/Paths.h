#pragma once
#include <optional>
#include <string>

namespace platform {

// Where the app keeps its files. With a data folder set (--data-dir), every place lives
// under it (DIR/app, DIR/cache, DIR/shared, DIR/Documents, DIR/home), so a run never
// touches the user's real folders; otherwise the XDG folders.
void setDataDir(const std::string& dir);  // empty: back to the user's folders
const std::string& dataDir();

enum class Place {
  App,     // the app's private storage, kept: the local stores ($XDG_DATA_HOME/carwash)
  Cache,   // what can be fetched again, bounded ($XDG_CACHE_HOME/carwash; CacheFolder.h)
  Shared,  // the folder the studio's games share ($XDG_DATA_HOME/com.studio)
  // Where earlier versions wrote what now goes to Cache and Shared: the user's documents
  // folder and home folder. Read once, never written (OldPlaces.h).
  OldDocuments,
  OldHome,
};

// The root folder of a place (not created here).
std::string placeRoot(Place place);

// Joins a folder and one plain file or folder name that came from outside. Refuses
// (nullopt) an empty name, ".", "..", an absolute path, any '/' or '\\', and NUL, so the
// result always stays directly inside `folder`.
std::optional<std::string> safeJoin(const std::string& folder, const std::string& name);
bool isSafeName(const std::string& name);

// Joins a place root and a relative path of names the app itself chose ("a/b/c.str");
// each part must be a safe name.
std::optional<std::string> placePath(Place place, const std::string& relative);

}  // namespace platform
