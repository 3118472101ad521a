/*
 * Keeps the policy and the agreement as UTF strings in the app's folder. Both writers go through
 * write, which makes the folder before the file and fills `why` only on failure. The readers
 * report nothing: a file that is missing or cannot be decoded gives an empty policy or no
 * agreement.
 */
#include "game/privacy/PrivacyFiles.h"

#include <cerrno>
#include <cstdlib>

#include "platform/files/FileIo.h"
#include "platform/files/Paths.h"
#include "platform/files/UtfStringFile.h"

namespace game::privacy {

namespace {

std::string pathOf(const char* name) {
  auto path = platform::placePath(platform::Place::App, std::string(DIRECTORY) + "/" + name);
  return path ? *path : std::string();
}

bool write(const char* name, const std::string& text, std::string& why) {
  auto folder = platform::placePath(platform::Place::App, DIRECTORY);
  if (!folder) {
    why = "no app folder";
    return false;
  }
  if (auto s = platform::makeFolders(*folder); !s) {
    why = s.error;
    return false;
  }
  if (auto s = platform::writeUtfStringFile(pathOf(name), text); !s) {
    why = s.error;
    return false;
  }
  return true;
}

std::string readBytesOf(const char* name) {
  std::string bytes;
  if (!platform::readBytes(pathOf(name), bytes)) return {};
  return bytes;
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

std::string readCachedPolicy() { return policyFromBytes(readBytesOf(kPolicyFile)); }
bool writeCachedPolicy(const std::string& html, std::string& why) { return write(kPolicyFile, html, why); }
bool readAgreement() { return agreementFromBytes(readBytesOf(kAgreeFile)); }
bool writeAgreement(std::string& why) { return write(kAgreeFile, "1", why); }

}  // namespace game::privacy
