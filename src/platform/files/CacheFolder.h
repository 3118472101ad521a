#pragma once
#include <cstdint>
#include <string>

namespace platform {

// The cache place (Paths.h) holds what can be fetched again: the catalogue's list, entries
// and pictures and the last policy page. It is kept within a bound: the least recently
// used files (a read through the file service marks a cached file used) go first until
// the rest fit, and folders left empty go with them.
inline constexpr std::uintmax_t kCacheMaxBytes = 4 * 1024 * 1024;

struct CacheTrim {
  std::uintmax_t bytesBefore = 0;  // the regular files below the root
  std::uintmax_t bytesAfter = 0;
  int filesRemoved = 0;
};

// Trims the folder `root` to `maxBytes`. Below the root no link is followed and nothing
// outside it is touched: a link, a FIFO or anything else that is not a regular file or a
// folder is removed first, since the cache makes none. Folders are looked into to a depth
// of 8 (the cache's own go 3 deep). Safe on any thread; the caller reports what it did.
CacheTrim trimCacheFolder(const std::string& root, std::uintmax_t maxBytes = kCacheMaxBytes);
// "[cache] ..." for trace output, or empty when nothing was removed.
std::string describe(const CacheTrim& trim, const std::string& root);

}  // namespace platform
