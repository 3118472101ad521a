/*
 * Keeps one mark per name in the app's storage; the mark's presence, not its content, says that
 * the old places were taken in.
 */
#include "platform/files/OldPlaces.h"

#include "platform/files/LocalFiles.h"

namespace platform {
namespace {

LocalFile markOf(const std::string& what) { return LocalFile::in(Place::App, "oldPlacesRead/" + what); }

}  // namespace

bool oldPlacesRead(const std::string& what) {
  // An unreadable or oversized mark also counts; only Absent means not yet read.
  return readLocalFile(markOf(what), FileKind::UtfString).outcome != LocalRead::Outcome::Absent;
}

bool markOldPlacesRead(const std::string& what) { return static_cast<bool>(touchLocalFile(markOf(what))); }

}  // namespace platform
