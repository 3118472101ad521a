/*
 * Reads, writes, lists and moves files named by a root and a relative path, without following a
 * link below the root. The file operations start in openFolderOf, which goes down one folder
 * descriptor at a time; they then act on the bare name relative to the descriptor held, so a
 * folder swapped later does not redirect them. Reads return an outcome with a reason, and trouble
 * is traced once per path. Writes fill a temporary file beside the target and rename it into
 * place. The test fault and the set of reported paths are process-wide and have no lock here.
 */
#include "platform/files/LocalFiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <glib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <random>
#include <set>
#include <sstream>
#include <utility>
#include <vector>

#include "platform/files/Fd.h"
#include "platform/files/FileIo.h"
#include "platform/files/UtfStringFile.h"
#include "runtime/trace/Trace.h"

namespace platform {
namespace {

using Outcome = LocalRead::Outcome;

// A read failure injected by tests: `which` picks the paths, and an empty one means no fault;
// `error` is the errno value whose text is reported.
struct Fault {
  std::function<bool(const std::string&)> which;
  int error = 0;
};

Fault& readFault() {
  static Fault fault;
  return fault;
}

// Paths already traced, so that a bad file read again and again gives one line of output.
std::set<std::string>& reported() {
  static std::set<std::string> paths;
  return paths;
}

const char* kindName(FileKind kind) {
  switch (kind) {
    case FileKind::Store:
      return "store";
    case FileKind::UtfString:
      return "UTF string file";
    case FileKind::CachedPicture:
      return "cached picture";
    case FileKind::PolicyPage:
      return "policy page";
  }
  return "file";
}

std::string errorText(int error) { return std::strerror(error); }

// The folder and the file's own name: each part a plain name the app chose.
bool splitRelative(const std::string& relative, std::vector<std::string>& folders, std::string& name) {
  std::stringstream in(relative);
  std::string part;
  while (std::getline(in, part, '/')) {
    if (!isSafeName(part)) return false;
    folders.push_back(part);
  }
  // getline yields no empty last part for "a/", which would otherwise pass as the file "a". An
  // empty path yields no parts at all, and that test comes first because back() needs a character.
  if (folders.empty() || relative.back() == '/') return false;
  name = folders.back();
  folders.pop_back();
  return true;
}

// What a name below the root is, for a refusal's reason.
std::string whatIs(const struct stat& st) {
  if (S_ISREG(st.st_mode)) return "a file";
  if (S_ISLNK(st.st_mode)) return "a symbolic link";
  if (S_ISDIR(st.st_mode)) return "a folder";
  if (S_ISFIFO(st.st_mode)) return "a FIFO";
  if (S_ISSOCK(st.st_mode)) return "a socket";
  if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return "a device";
  return "not a regular file";
}

Outcome outcomeOfOpenError(int error) {
  if (error == ENOENT) return Outcome::Absent;
  // With the flags used here, a link gives ELOOP or ENOTDIR, a non-folder on the way gives
  // ENOTDIR, and a socket gives ENXIO.
  if (error == ELOOP || error == ENOTDIR || error == ENXIO) return Outcome::NotRegular;
  return Outcome::Unreadable;
}

// Outcome::Read here means that the folder was opened. After a failure part of the way down, `fd`
// may still hold a higher folder, so callers must test `outcome` and not `fd`.
struct Folder {
  Fd fd;
  std::string name;  // the file's own name in it
  Outcome outcome = Outcome::Read;
  std::string reason;
};

// Opens the folder that holds the file: the root as it is, then each folder below it
// without following a link; with `make`, missing ones are made.
Folder openFolderOf(const LocalFile& file, bool make) {
  Folder f;
  std::vector<std::string> folders;
  if (!splitRelative(file.relative, folders, f.name)) {
    f.outcome = Outcome::NotRegular;
    f.reason = "not a path of plain names below " + file.root;
    return f;
  }
  if (make && g_mkdir_with_parents(file.root.c_str(), 0755) != 0) {
    f.outcome = Outcome::Unreadable;
    f.reason = "cannot make the folder " + file.root + ": " + errorText(errno);
    return f;
  }
  f.fd = Fd(::open(file.root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  std::string at = file.root;
  if (!f.fd) {
    f.outcome = errno == ENOENT ? Outcome::Absent : Outcome::Unreadable;
    f.reason = "cannot open the folder " + at + ": " + errorText(errno);
    return f;
  }
  for (const auto& part : folders) {
    at += "/" + part;
    // EEXIST is fine, as the folder may be there from before or from another process; the open
    // below decides whether it really is a folder.
    if (make && ::mkdirat(f.fd.get(), part.c_str(), 0755) != 0 && errno != EEXIST) {
      f.outcome = Outcome::Unreadable;
      f.reason = "cannot make the folder " + at + ": " + errorText(errno);
      return f;
    }
    Fd next(::openat(f.fd.get(), part.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!next) {
      // Saved at once, because the fstatat below may overwrite errno.
      const int error = errno;
      f.outcome = outcomeOfOpenError(error);
      struct stat st {};
      if (f.outcome == Outcome::NotRegular && ::fstatat(f.fd.get(), part.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0)
        f.reason = "the way passes through " + at + ", " + whatIs(st);
      else f.reason = "cannot open the folder " + at + ": " + errorText(error);
      return f;
    }
    // The move swaps, so `next` now holds the parent folder and closes it at the end of this
    // round.
    f.fd = std::move(next);
  }
  return f;
}

LocalRead notRead(Outcome outcome, std::string reason) {
  LocalRead r;
  r.outcome = outcome;
  r.reason = std::move(reason);
  return r;
}

void report(const LocalFile& file, const LocalRead& r) {
  // An absent file is an ordinary answer, not trouble, so it is neither traced nor remembered.
  if (r.outcome == Outcome::Read || r.outcome == Outcome::Absent) return;
  if (!reported().insert(file.path()).second) return;
  const char* what = r.outcome == Outcome::Unreadable ? "cannot read " : "refused ";
  runtime::trace(std::string("[files] ") + what + file.path() + ": " + r.reason);
}

LocalRead readBelowRoot(const LocalFile& file, FileKind kind, bool markUsed) {
  Folder folder = openFolderOf(file, false);
  if (folder.outcome != Outcome::Read) return notRead(folder.outcome, folder.reason);
  const int dir = folder.fd.get();
  const char* name = folder.name.c_str();
  const std::size_t max = maxBytesOf(kind);
  auto oversized = [&](std::uint64_t size) {
    return notRead(Outcome::Oversized, std::to_string(size) + " bytes, more than the " + std::to_string(max) +
                                           " bytes a " + kindName(kind) + " may hold");
  };
  // Looked at before it is opened, so a FIFO or a device is never opened at all.
  struct stat st {};
  if (::fstatat(dir, name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
    const int error = errno;
    return notRead(error == ENOENT ? Outcome::Absent : Outcome::Unreadable, errorText(error));
  }
  if (!S_ISREG(st.st_mode)) return notRead(Outcome::NotRegular, whatIs(st));
  if (static_cast<std::uint64_t>(st.st_size) > max) return oversized(static_cast<std::uint64_t>(st.st_size));
  // Placed after the checks on kind and size, so an absent or refused file keeps its own outcome
  // even when a test fault matches it.
  const Fault& fault = readFault();
  if (fault.which && fault.which(file.path())) return notRead(Outcome::Unreadable, errorText(fault.error));
  // Still non-blocking and not following a link: the name may have been replaced since.
  Fd fd(::openat(dir, name, O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC));
  if (!fd) {
    const int error = errno;
    return notRead(outcomeOfOpenError(error), errorText(error));
  }
  LocalRead r;
  bool tooLarge = false;
  // The type and size are checked again on the opened file, since the name may have changed hands
  // or the file may have grown since fstatat.
  if (Status s = readOpenFile(fd.get(), file.path(), max, r.bytes, tooLarge); !s)
    return notRead(tooLarge ? Outcome::Oversized : Outcome::Unreadable, s.error);
  r.outcome = Outcome::Read;
  // A null time means now. trimCacheFolder orders files by modification time, so this is what
  // keeps a recently read file from being removed early. The result is ignored because the read
  // has already succeeded.
  if (markUsed) ::futimens(fd.get(), nullptr);
  return r;
}

// Six letters or digits, as GLib's temporary files have.
std::string temporarySuffix() {
  static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  // Not the game's seeded random source: a name must not change what a run draws.
  thread_local std::mt19937 generator{std::random_device{}()};
  // The array has 62 characters and a closing zero, so its size is 63 and the last usable index
  // 61.
  std::uniform_int_distribution<std::size_t> pick(0, sizeof letters - 2);
  std::string s(6, 'a');
  for (char& c : s) c = letters[pick(generator)];
  return s;
}

// write may take fewer bytes than offered, so the loop goes on from `done`. The fsync comes before
// the caller's rename, so that the final name does not come to stand for data still missing from
// the disk.
Status writeAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return Status::failure(errorText(errno));
    done += static_cast<std::size_t>(n);
  }
  if (::fsync(fd) != 0) return Status::failure(errorText(errno));
  return Status::success();
}

// The names in the folder `fd` (which stays open), at most `max`, sorted.
std::vector<std::string> namesIn(int fd, std::size_t max) {
  std::vector<std::string> names;
  // The listing gets a descriptor of its own.
  DIR* listing = ::fdopendir(::dup(fd));
  if (!listing) return names;
  while (const dirent* e = ::readdir(listing)) {
    const std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    // The limit cuts the listing in the system's order, before sorting, so these are not
    // necessarily the first `max` names alphabetically.
    if (names.size() == max) break;
    names.push_back(name);
  }
  ::closedir(listing);
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

std::size_t maxBytesOf(FileKind kind) {
  switch (kind) {
    case FileKind::Store:
      return 1024 * 1024;
    case FileKind::UtfString:
      return 2 + kUtfStringMaxBytes;
    case FileKind::CachedPicture:
      return 8 * 1024 * 1024;  // the most the image decoder takes
    case FileKind::PolicyPage:
      return 2 + kUtfStringMaxBytes;
  }
  return 0;
}

LocalFile LocalFile::in(Place place, std::string relative) { return {placeRoot(place), std::move(relative)}; }

std::string LocalFile::path() const {
  return root.empty() || root.back() == '/' ? root + relative : root + "/" + relative;
}

// For "list/a.bin" and the name "b" this gives "list/b"; without a slash the name alone becomes
// the relative path.
LocalFile LocalFile::sibling(const std::string& name) const {
  const auto slash = relative.rfind('/');
  return {root, slash == std::string::npos ? name : relative.substr(0, slash + 1) + name};
}

LocalRead readLocalFile(const LocalFile& file, FileKind kind) {
  // Only files whose root is the cache root are marked as used; elsewhere a read leaves the times
  // to the system.
  LocalRead r = readBelowRoot(file, kind, file.root == placeRoot(Place::Cache));
  report(file, r);
  return r;
}

LocalRead readLocalUtfString(const LocalFile& file, FileKind kind) {
  LocalRead r = readLocalFile(file, kind);
  if (!r) return r;
  std::string text;
  if (Status s = decodeUtfString(r.bytes, text); !s) {
    // readLocalFile has already reported its own troubles; damage shows only after decoding, so it
    // is reported here.
    r = notRead(Outcome::Damaged, s.error);
    report(file, r);
    return r;
  }
  r.bytes = std::move(text);
  return r;
}

// The size is checked before any folder is made. After a successful rename the folder is synced
// too, so that the new name reaches the disk, but the result of that sync does not affect the
// returned Status.
Status writeLocalFile(const LocalFile& file, FileKind kind, const std::string& bytes) {
  const std::string path = file.path();
  if (bytes.size() > maxBytesOf(kind))
    return Status::failure("write " + path + ": " + std::to_string(bytes.size()) + " bytes, more than a " +
                           kindName(kind) + " may hold");
  Folder folder = openFolderOf(file, true);
  if (folder.outcome != Outcome::Read) return Status::failure("write " + path + ": " + folder.reason);
  const int dir = folder.fd.get();
  std::string temporary;
  Fd out;
  for (int attempt = 0; attempt < 100 && !out; ++attempt) {
    temporary = folder.name + "." + temporarySuffix();
    // O_EXCL refuses a name that exists, so another writer's temporary file is never reused; a
    // clash draws a new suffix, up to 100 times, and any other error ends the attempts.
    out = Fd(::openat(dir, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
    if (!out && errno != EEXIST) break;
  }
  if (!out) return Status::failure("write " + path + ": " + errorText(errno));  // errno of the last open
  Status s = writeAll(out.get(), bytes);
  // Closes the finished file before the rename: the empty Fd swaps in and the old descriptor goes
  // with the temporary object.
  out = Fd();
  // The rename replaces a link standing at the name, never what it points to.
  if (s && ::renameat(dir, temporary.c_str(), dir, folder.name.c_str()) != 0) s = Status::failure(errorText(errno));
  if (!s) {
    ::unlinkat(dir, temporary.c_str(), 0);
    return Status::failure("write " + path + ": " + s.error);
  }
  ::fsync(dir);
  return Status::success();
}

Status writeLocalUtfString(const LocalFile& file, const std::string& text, FileKind kind) {
  std::string bytes;
  if (Status s = encodeUtfString(text, bytes); !s) return s;
  return writeLocalFile(file, kind, bytes);
}

// Goes through the full atomic write with no bytes, so a file already there ends up empty rather
// than just newly dated.
Status touchLocalFile(const LocalFile& file) { return writeLocalFile(file, FileKind::UtfString, ""); }

Status moveLocalFileAside(const LocalFile& file, const std::string& tag, std::string& asidePath) {
  Folder folder = openFolderOf(file, false);
  if (folder.outcome != Outcome::Read) return Status::failure(folder.reason);
  for (int n = 1; n < 100000; ++n) {
    const std::string candidate = folder.name + "." + tag + "-" + std::to_string(n);
    struct stat st {};
    // A rename would replace whatever has the candidate name, so taken numbers are passed over:
    // with tag "bad", "save" becomes "save.bad-1", then "save.bad-2". Links are not followed, so
    // even a dangling one counts as taken.
    if (::fstatat(folder.fd.get(), candidate.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) continue;
    if (::renameat(folder.fd.get(), folder.name.c_str(), folder.fd.get(), candidate.c_str()) != 0)
      return Status::failure("rename " + file.path() + ": " + errorText(errno));
    asidePath = file.sibling(candidate).path();
    return Status::success();
  }
  return Status::failure("rename " + file.path() + ": no free name");
}

bool isTemporaryOf(const std::string& entry, const std::string& fileName) {
  // The 7 is the dot and the six characters of temporarySuffix, and the two must change together.
  // For "save", "save.aB3xY9" matches; "save.bad-12" has the same length but fails on its '-'.
  if (entry.size() != fileName.size() + 7 || entry.compare(0, fileName.size(), fileName) != 0 ||
      entry[fileName.size()] != '.')
    return false;
  for (std::size_t i = fileName.size() + 1; i < entry.size(); ++i) {
    const char c = entry[i];
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
  }
  return true;
}

std::vector<std::string> listLocalFolder(const LocalFile& folder, std::size_t max) {
  // openFolderOf opens the folder that holds a file, so a made-up last part makes it open `folder`
  // itself. No entry called "-" needs to exist.
  Folder f = openFolderOf(folder.child("-"), false);
  if (f.outcome != Outcome::Read) return {};
  return namesIn(f.fd.get(), max);
}

// Clears what a write cut short left behind. It must not run during a write of the same file,
// whose temporary file would match and be deleted before its rename.
void removeLeftoverTemporaries(const LocalFile& file) {
  Folder folder = openFolderOf(file, false);
  if (folder.outcome != Outcome::Read) return;
  for (const auto& name : namesIn(folder.fd.get(), SIZE_MAX)) {
    struct stat st {};
    if (isTemporaryOf(name, folder.name) && ::fstatat(folder.fd.get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISREG(st.st_mode))
      ::unlinkat(folder.fd.get(), name.c_str(), 0);
  }
}

// Stays in force for all later reads until replaced; passing an empty function ends it.
void failLocalReadsForTest(std::function<bool(const std::string& path)> which, int error) {
  readFault() = {std::move(which), error};
}

// Lets a path that was already traced be traced again, so one test does not silence the next.
void forgetLocalFileReportsForTest() { reported().clear(); }

}  // namespace platform
