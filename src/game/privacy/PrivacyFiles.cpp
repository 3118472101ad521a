#include "game/privacy/PrivacyFiles.h"

#include <cerrno>
#include <cstdlib>

#include "platform/files/LocalFiles.h"
#include "platform/files/UtfStringFile.h"

namespace game::privacy {

namespace {

platform::LocalFile fileOf(const char* name) {
  return platform::LocalFile::in(platform::Place::App, std::string(DIRECTORY) + "/" + name);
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
  errno = 0;
  const long long value = std::strtoll(number.c_str(), &stop, 10);
  if (stop != number.c_str() + number.size() || number.find_first_of("0123456789") == std::string::npos) return false;
  return errno == ERANGE || value != 0;
}

std::string readCachedPolicy() { return policyFromBytes(readBytesOf(kPolicyFile, platform::FileKind::PolicyPage)); }
bool writeCachedPolicy(const std::string& html, std::string& why) {
  return write(kPolicyFile, platform::FileKind::PolicyPage, html, why);
}
bool readAgreement() { return agreementFromBytes(readBytesOf(kAgreeFile, platform::FileKind::UtfString)); }
bool writeAgreement(std::string& why) { return write(kAgreeFile, platform::FileKind::UtfString, "1", why); }

}  // namespace game::privacy
