/*
 * Converts between text and its length-prefixed bytes, in memory. Both directions finish their
 * checks before touching `out`, so a refusal leaves it as it was, and writeUtfStringFile starts no
 * write for a text that cannot be encoded.
 */
#include "platform/files/UtfStringFile.h"

#include <glib.h>

#include "platform/files/FileIo.h"

namespace platform {

Status encodeUtfString(const std::string& text, std::string& out) {
  if (text.size() > kUtfStringMaxBytes)
    return Status::failure("text of " + std::to_string(text.size()) + " bytes is longer than 65535");
  // With an explicit length GLib also counts a zero byte as invalid, so text holding one is
  // refused.
  if (!g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr))
    return Status::failure("text is not UTF-8");
  out.clear();
  // High byte first: 300 bytes of text give 0x01, then 0x2C.
  out.push_back(static_cast<char>((text.size() >> 8) & 0xFF));
  out.push_back(static_cast<char>(text.size() & 0xFF));
  out += text;
  return Status::success();
}

Status decodeUtfString(const std::string& bytes, std::string& out) {
  if (bytes.size() < 2) return Status::failure("UTF string: missing length");
  // Without the unsigned casts a byte from 0x80 up could be sign-extended and spoil the count.
  std::size_t n =
      (static_cast<std::size_t>(static_cast<unsigned char>(bytes[0])) << 8) | static_cast<unsigned char>(bytes[1]);
  // The size is at least 2 here, so the subtraction cannot wrap.
  if (bytes.size() - 2 < n)
    return Status::failure("UTF string: " + std::to_string(n) + " bytes announced, " +
                           std::to_string(bytes.size() - 2) + " present");
  std::string text = bytes.substr(2, n);
  if (!g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr))
    return Status::failure("UTF string: not UTF-8");
  out = std::move(text);
  return Status::success();
}

Status writeUtfStringFile(const std::string& path, const std::string& text) {
  std::string bytes;
  if (Status s = encodeUtfString(text, bytes); !s) return s;
  return writeBytesAtomic(path, bytes);
}

}  // namespace platform
