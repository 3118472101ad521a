#include "platform/files/CacheFolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include "platform/files/Fd.h"

namespace platform {
namespace {

constexpr int kMaxDepth = 8;

struct Entry {
  std::vector<std::string> path;  // the folders below the root, then the entry's name
  bool regular = false;
  bool folder = false;
  std::uintmax_t bytes = 0;
  struct timespec used {};
};

int openBelow(int dir, const std::string& name) {
  return ::openat(dir, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// Every entry below the folder `dir`, folders before what they hold.
void walk(int dir, std::vector<std::string>& at, std::vector<Entry>& out) {
  DIR* listing = ::fdopendir(::dup(dir));
  if (!listing) return;
  std::vector<std::string> names;
  while (const dirent* e = ::readdir(listing)) {
    const std::string name = e->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  ::closedir(listing);
  for (const auto& name : names) {
    struct stat st {};
    if (::fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    Entry e;
    e.path = at;
    e.path.push_back(name);
    e.regular = S_ISREG(st.st_mode);
    e.folder = S_ISDIR(st.st_mode);
    e.bytes = e.regular ? static_cast<std::uintmax_t>(st.st_size) : 0;
    e.used = st.st_mtim;
    out.push_back(e);
    if (!e.folder || static_cast<int>(at.size()) + 1 >= kMaxDepth) continue;
    const Fd below(openBelow(dir, name));
    if (!below) continue;
    at.push_back(name);
    walk(below.get(), at, out);
    at.pop_back();
  }
}

// Removes the entry, reaching it again from the root without following a link: a folder
// on the way that was replaced since the walk stops it.
bool remove(int root, const Entry& e) {
  int dir = root;
  std::vector<Fd> way;
  for (std::size_t i = 0; i + 1 < e.path.size(); ++i) {
    way.emplace_back(openBelow(dir, e.path[i]));
    if (!way.back()) return false;
    dir = way.back().get();
  }
  return ::unlinkat(dir, e.path.back().c_str(), e.folder ? AT_REMOVEDIR : 0) == 0;
}

bool earlier(const struct timespec& a, const struct timespec& b) {
  return a.tv_sec != b.tv_sec ? a.tv_sec < b.tv_sec : a.tv_nsec < b.tv_nsec;
}

}  // namespace

CacheTrim trimCacheFolder(const std::string& root, std::uintmax_t maxBytes) {
  CacheTrim trim;
  const Fd top(::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!top) return trim;
  std::vector<Entry> all;
  std::vector<std::string> at;
  walk(top.get(), at, all);
  std::vector<Entry> files, folders;
  for (auto& e : all) (e.folder ? folders : files).push_back(std::move(e));
  for (const auto& f : files) trim.bytesBefore += f.bytes;
  trim.bytesAfter = trim.bytesBefore;
  // What the cache never makes first, then the least recently used.
  std::stable_sort(files.begin(), files.end(), [](const Entry& a, const Entry& b) {
    if (a.regular != b.regular) return !a.regular;
    return earlier(a.used, b.used);
  });
  for (const auto& f : files) {
    if (f.regular && trim.bytesAfter <= maxBytes) break;
    if (!remove(top.get(), f)) continue;
    trim.bytesAfter -= f.bytes;
    ++trim.filesRemoved;
  }
  // Emptied folders, deepest first; a folder with something left in it stays.
  if (trim.filesRemoved > 0)
    for (auto it = folders.rbegin(); it != folders.rend(); ++it) remove(top.get(), *it);
  return trim;
}

std::string describe(const CacheTrim& trim, const std::string& root) {
  if (trim.filesRemoved == 0) return {};
  return "[cache] " + root + ": removed " + std::to_string(trim.filesRemoved) + " entries, " +
         std::to_string(trim.bytesBefore) + " bytes down to " + std::to_string(trim.bytesAfter);
}

}  // namespace platform
