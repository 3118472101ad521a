#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "platform/files/Paths.h"
#include "platform/files/Status.h"

namespace platform {

// The file service: every file the game keeps in its places (Paths.h) is read and written
// here, and nowhere else. Other apps share the studio's folder and the old documents and
// home folders, and may plant anything where a file of ours should be (a FIFO, a link to
// /dev/zero, a folder, a huge file), so a read:
//  - never blocks (no open waits for a FIFO's writer) and never follows a symbolic link,
//    neither in the file's name nor in a folder on its way below the place's root;
//  - takes regular files only, and checks the size against the file's kind before a byte
//    is read;
//  - reports anything else once a run on trace output ("[files] ...") and gives it to the
//    caller as not read, with what it was;
//  - of a file in the cache place, marks it used (its time is set to now), so the cache's
//    bound drops the least recently used files first (CacheFolder.h).
// A write goes to a temporary file "NAME.XXXXXX" made in the same folder (never through a
// link, folders made as needed, none through a link either), reaches the disk and is
// renamed over the old file; a failed write (a full disk, a file-size limit) removes its
// temporary file and returns the reason.

// What a file holds, and so how large it may be.
enum class FileKind {
  Store,          // a local store: a JSON record
  UtfString,      // a UTF string file (2 bytes of length, at most 65535 bytes of text)
  CachedPicture,  // a picture kept for later, as the image decoder takes it
  PolicyPage,     // the cached privacy policy page, a UTF string file
};
std::size_t maxBytesOf(FileKind kind);

// A file of the app: a place's root folder, taken as it is, and below it a relative path of
// plain names the app chose ("stores/Tobbler3.json"), where no link is followed.
struct LocalFile {
  std::string root;
  std::string relative;

  // The root of the place now (see Paths.h); a file made on the event thread can be written
  // from another.
  static LocalFile in(Place place, std::string relative);
  std::string path() const;
  // The file of that name in the same folder, or in this one taken as a folder.
  LocalFile sibling(const std::string& name) const;
  LocalFile child(const std::string& name) const { return {root, relative + "/" + name}; }
};

struct LocalRead {
  enum class Outcome {
    Read,        // `bytes` hold the whole file
    Absent,      // there is no such file
    Oversized,   // a regular file larger than its kind allows: not read
    NotRegular,  // a folder, FIFO, socket, device or symbolic link, or on a path through one
    Unreadable,  // the system refused the read (permissions, an I/O error): not damaged
    Damaged,     // read, but not what its kind holds (a cut or broken UTF string file)
  };
  Outcome outcome = Outcome::Absent;
  std::string bytes;
  std::string reason;  // why it was not read, for the last three

  explicit operator bool() const { return outcome == Outcome::Read; }
};

// Reads on the event thread.
LocalRead readLocalFile(const LocalFile& file, FileKind kind);
// A UTF string file: on success `bytes` hold the decoded text; a file that is not one is
// Damaged, with the decoder's reason.
LocalRead readLocalUtfString(const LocalFile& file, FileKind kind = FileKind::UtfString);

// Refuses bytes beyond the kind's size, so that nothing is written that could not be read
// back. Safe on any thread.
Status writeLocalFile(const LocalFile& file, FileKind kind, const std::string& bytes);
Status writeLocalUtfString(const LocalFile& file, const std::string& text, FileKind kind = FileKind::UtfString);
// An empty regular file, to learn whether a folder takes files.
Status touchLocalFile(const LocalFile& file);

// Renames the file, within its folder, to the first free "NAME.TAG-N" (N from 1), and
// gives that path.
Status moveLocalFileAside(const LocalFile& file, const std::string& tag, std::string& asidePath);
// The names in a folder of the app (never through a link), sorted, at most `max` of them;
// empty when there is none.
std::vector<std::string> listLocalFolder(const LocalFile& folder, std::size_t max);
// Removes the temporary files "NAME.XXXXXX" that a killed write of this file left beside
// it (only regular files of that exact pattern): each writer calls it for its files at start.
void removeLeftoverTemporaries(const LocalFile& file);
// Whether `entry` is the name of such a temporary file of `fileName`.
bool isTemporaryOf(const std::string& entry, const std::string& fileName);

// A fault point: while set, a read of a file whose path the predicate accepts is refused by
// "the system" with this errno value, as a file of another user would be (tests may run as
// root, where mode 000 does not stop a read). An empty predicate ends it.
void failLocalReadsForTest(std::function<bool(const std::string& path)> which, int error);
// Forgets which files were reported, as a new run starts.
void forgetLocalFileReportsForTest();

}  // namespace platform
