/*
 * Works out the root folder of each place and builds paths below it. One process-wide data folder
 * decides, at each placeRoot call, whether the roots lie under it or in the user's own folders, so
 * setDataDir affects only paths built after it. placePath adds a relative path part by part, and
 * one bad part refuses the whole.
 */
#include "platform/files/Paths.h"

#include <glib.h>

#include <sstream>

namespace platform {
namespace {

std::string& dataDirRef() {
  static std::string dir;
  return dir;
}

std::string join(const std::string& a, const std::string& b) {
  if (a.empty()) return b;
  if (a.back() == '/') return a + b;
  return a + "/" + b;
}

std::string homeDir() {
  const char* h = g_get_home_dir();
  return h ? h : "/tmp";
}

}  // namespace

void setDataDir(const std::string& dir) {
  // Trailing slashes are dropped, but a lone "/" stays: "/data//" becomes "/data".
  std::string d = dir;
  while (d.size() > 1 && d.back() == '/') d.pop_back();
  dataDirRef() = d;
}

const std::string& dataDir() { return dataDirRef(); }

std::string placeRoot(Place place) {
  const std::string& data = dataDirRef();
  switch (place) {
    case Place::App:
      if (!data.empty()) return join(data, "app");
      return join(g_get_user_data_dir(), "carwash");
    case Place::Cache:
      if (!data.empty()) return join(data, "cache");
      return join(g_get_user_cache_dir(), "carwash");
    case Place::Shared:
      if (!data.empty()) return join(data, "shared");
      return join(g_get_user_data_dir(), "com.studio");
    case Place::OldDocuments: {
      if (!data.empty()) return join(data, "Documents");
      const char* docs = g_get_user_special_dir(G_USER_DIRECTORY_DOCUMENTS);
      // GLib gives null when no documents folder is configured; the home folder's "Documents" then
      // stands in.
      if (docs && *docs) return docs;
      return join(homeDir(), "Documents");
    }
    case Place::OldHome:
      if (!data.empty()) return join(data, "home");
      return homeDir();
  }
  return join(data, "app");
}

bool isSafeName(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (char c : name)
    if (c == '/' || c == '\\' || c == '\0') return false;
  return true;
}

std::optional<std::string> safeJoin(const std::string& folder, const std::string& name) {
  if (!isSafeName(name)) return std::nullopt;
  return join(folder, name);
}

std::optional<std::string> placePath(Place place, const std::string& relative) {
  std::string path = placeRoot(place);
  std::stringstream parts(relative);
  std::string part;
  bool any = false;
  // An empty part fails isSafeName, so "/a" and "a//b" are refused here.
  while (std::getline(parts, part, '/')) {
    auto joined = safeJoin(path, part);
    if (!joined) return std::nullopt;
    path = *joined;
    any = true;
  }
  // getline yields no empty last part for "a/b/", so the loop alone would accept it as "a/b"; the
  // trailing slash needs its own check. An empty `relative` runs no round and leaves `any` false.
  if (!any || (!relative.empty() && relative.back() == '/')) return std::nullopt;
  return path;
}

}  // namespace platform
