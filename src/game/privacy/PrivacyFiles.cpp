#include "game/privacy/PrivacyFiles.h"

#include <cerrno>
#include <cstdlib>

#include "platform/files/CacheFolder.h"
#include "platform/files/LocalFiles.h"
#include "platform/files/OldPlaces.h"
#include "platform/files/UtfStringFile.h"
#include "runtime/trace/Trace.h"

namespace game::privacy {

namespace {

// The policy page can be fetched again: it is kept in the cache place. The agreement is the
// user's word and stays in the app's storage.
platform::Place placeOf(const char* name) {
  return std::string(name) == kPolicyFile ? platform::Place::Cache : platform::Place::App;
}

platform::LocalFile fileOf(const char* name, platform::Place place) {
  return platform::LocalFile::in(place, std::string(DIRECTORY) + "/" + name);
}
platform::LocalFile fileOf(const char* name) { return fileOf(name, placeOf(name)); }

// An earlier version kept the policy page in the app's storage: taken into the cache once.
void takeOldPolicy() {
  constexpr const char* kMark = "policyPage";
  if (platform::oldPlacesRead(kMark)) return;
  const auto now = fileOf(kPolicyFile);
  if (platform::readLocalFile(now, platform::FileKind::PolicyPage).outcome == platform::LocalRead::Outcome::Absent) {
    const auto old = platform::readLocalFile(fileOf(kPolicyFile, platform::Place::App), platform::FileKind::PolicyPage);
    if (old) (void)platform::writeLocalFile(now, platform::FileKind::PolicyPage, old.bytes);
  }
  (void)platform::markOldPlacesRead(kMark);
}

bool write(const char* name, platform::FileKind kind, const std::string& text, std::string& why) {
  if (auto s = platform::writeLocalUtfString(fileOf(name), text, kind); !s) {
    why = s.error;
    return false;
  }
  return true;
}

std::string readBytesOf(const char* name, platform::FileKind kind) {
  // A file that is not there, or not a plain file of ours, reads as nothing.
  return platform::readLocalFile(fileOf(name), kind).bytes;
}

}  // namespace

std::string policyFromBytes(const std::string& bytes) {
  std::string text;
  return platform::decodeUtfString(bytes, text) ? text : std::string();
}

bool agreementFromBytes(const std::string& bytes) {
  std::string text;
  if (!platform::decodeUtfString(bytes, text)) return false;
  // A whole number and nothing else, as written by writeAgreement ("1").
  const std::size_t begin = text.find_first_not_of(" \t\r\n");
  const std::size_t end = text.find_last_not_of(" \t\r\n");
  if (begin == std::string::npos) return false;
  const std::string number = text.substr(begin, end - begin + 1);
  char* stop = nullptr;
  // strtoll sets errno on overflow but never clears it, so an old ERANGE would pass for an
  // overflow here.
  errno = 0;
  const long long value = std::strtoll(number.c_str(), &stop, 10);
  if (stop != number.c_str() + number.size() || number.find_first_of("0123456789") == std::string::npos) return false;
  // "1" and "-3" count as agreed, "0" does not, and "1x" has already failed because strtoll
  // stopped before the end. A number too large for long long is not zero, so it counts too.
  return errno == ERANGE || value != 0;
}

void removeLeftovers() {
  for (const char* name : {kPolicyFile, kAgreeFile}) platform::removeLeftoverTemporaries(fileOf(name));
}

std::string readCachedPolicy() {
  takeOldPolicy();
  return policyFromBytes(readBytesOf(kPolicyFile, platform::FileKind::PolicyPage));
}
bool writeCachedPolicy(const std::string& html, std::string& why) {
  if (!write(kPolicyFile, platform::FileKind::PolicyPage, html, why)) return false;
  const std::string root = platform::placeRoot(platform::Place::Cache);
  if (const std::string line = platform::describe(platform::trimCacheFolder(root), root); !line.empty())
    runtime::trace(line);
  return true;
}
bool readAgreement() { return agreementFromBytes(readBytesOf(kAgreeFile, platform::FileKind::UtfString)); }
bool writeAgreement(std::string& why) { return write(kAgreeFile, platform::FileKind::UtfString, "1", why); }

}  // namespace game::privacy
