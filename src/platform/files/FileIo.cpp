/*
 * Wraps GLib and POSIX file calls so that operations report failure as a Status with a path and a
 * reason, while the queries answer false or an empty list. readRegularFile owns the descriptor it
 * opens, and readOpenFile does the checks and the bounded read on it without closing it. No state
 * is kept between calls.
 */
#include "platform/files/FileIo.h"

#include <glib.h>
#include <glib/gstdio.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

namespace platform {
namespace {

// Takes ownership of `err`: the message is copied before the error is freed.
Status fromGError(GError* err, const std::string& what) {
  std::string why = what + ": " + (err ? err->message : "unknown error");
  if (err) g_error_free(err);
  return Status::failure(why);
}

}  // namespace

Status readOpenFile(int fd, const std::string& path, std::size_t maxBytes, std::string& out, bool& tooLarge) {
  tooLarge = false;
  auto larger = [&] {
    tooLarge = true;
    return Status::failure(path + " is larger than " + std::to_string(maxBytes) + " bytes");
  };
  struct stat st {};
  if (::fstat(fd, &st) != 0) return Status::failure("cannot read " + path + ": " + std::strerror(errno));
  if (!S_ISREG(st.st_mode)) return Status::failure(path + " is not a regular file");
  if (static_cast<std::uint64_t>(st.st_size) > maxBytes) return larger();
  // Bytes gather in a local, so `out` keeps its old content whenever the read is refused or fails.
  std::string bytes;
  while (true) {
    // One byte more than allowed shows a file that grew since it was measured.
    char buffer[65536];
    // With maxBytes 10 and 10 bytes already read, this asks for 1 more: getting 0 means the file
    // ended within its limit, getting 1 makes 11 and refuses it.
    ssize_t n = ::read(fd, buffer, std::min(sizeof buffer, maxBytes + 1 - bytes.size()));
    // A signal interrupted the call before it read anything, so it is simply tried again.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return Status::failure("cannot read " + path + ": " + std::strerror(errno));
    if (n == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(n));
    if (bytes.size() > maxBytes) return larger();
  }
  out = std::move(bytes);
  return Status::success();
}

Status readRegularFile(const std::string& path, std::size_t maxBytes, std::string& out) {
  // Non-blocking, so that opening a FIFO does not wait for a writer.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return Status::failure("cannot read " + path + ": " + std::strerror(errno));
  bool tooLarge = false;
  Status s = readOpenFile(fd, path, maxBytes, out, tooLarge);
  ::close(fd);
  return s;
}

Status writeBytesAtomic(const std::string& path, const std::string& bytes) {
  GError* err = nullptr;
  // Temp file, fsync, rename (and fsync of a replaced file's data first).
  if (!g_file_set_contents_full(
          path.c_str(), bytes.data(), static_cast<gssize>(bytes.size()),
          static_cast<GFileSetContentsFlags>(G_FILE_SET_CONTENTS_CONSISTENT | G_FILE_SET_CONTENTS_DURABLE), 0644, &err))
    return fromGError(err, "write " + path);
  return Status::success();
}

// g_file_test follows symbolic links, so a link to a regular file counts as existing.
bool fileExists(const std::string& path) { return g_file_test(path.c_str(), G_FILE_TEST_IS_REGULAR); }

bool folderExists(const std::string& path) { return g_file_test(path.c_str(), G_FILE_TEST_IS_DIR); }

Status makeFolders(const std::string& path) {
  if (g_mkdir_with_parents(path.c_str(), 0755) != 0)
    return Status::failure("create folder " + path + ": " + std::strerror(errno));
  if (!folderExists(path)) return Status::failure("create folder " + path + ": not a folder");
  return Status::success();
}

std::vector<std::string> listFolder(const std::string& path) {
  std::vector<std::string> names;
  GDir* dir = g_dir_open(path.c_str(), 0, nullptr);
  if (!dir) return names;
  while (const gchar* name = g_dir_read_name(dir)) names.emplace_back(name);
  g_dir_close(dir);
  // The system gives names in no fixed order; sorting makes the result repeatable.
  std::sort(names.begin(), names.end());
  return names;
}

// g_remove also deletes a folder, provided that it is empty.
Status removeFile(const std::string& path) {
  if (g_remove(path.c_str()) != 0) return Status::failure("remove " + path + ": " + std::strerror(errno));
  return Status::success();
}

Status renameFile(const std::string& from, const std::string& to) {
  if (g_rename(from.c_str(), to.c_str()) != 0) return Status::failure("rename " + from + ": " + std::strerror(errno));
  return Status::success();
}

}  // namespace platform
