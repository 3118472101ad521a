#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "platform/files/Status.h"

namespace platform {

// Plain file operations on the device, for files outside the app's own folders (those go
// through LocalFiles.h). Writes are atomic: the bytes go to a temporary file in the same
// folder, reach the disk, and then replace the old file in one rename, so a crash leaves
// either the old file or the new one, never a mix.
//
// Reads a file named from outside (a command line): only a regular file of at most
// maxBytes, checked on the opened file before anything is read, so a folder, a device
// such as /dev/zero or a FIFO is refused at once instead of read without end or waited on.
Status readRegularFile(const std::string& path, std::size_t maxBytes, std::string& out);
// The same on a file already opened (without blocking); `tooLarge` tells a file over
// maxBytes (measured before the read, or grown while it was read) from other refusals.
Status readOpenFile(int fd, const std::string& path, std::size_t maxBytes, std::string& out, bool& tooLarge);
Status writeBytesAtomic(const std::string& path, const std::string& bytes);
bool fileExists(const std::string& path);
bool folderExists(const std::string& path);
// Creates the folder and its missing parents.
Status makeFolders(const std::string& path);
// Plain names of the entries of a folder, sorted; empty when it cannot be read.
std::vector<std::string> listFolder(const std::string& path);
Status removeFile(const std::string& path);
Status renameFile(const std::string& from, const std::string& to);

}  // namespace platform
