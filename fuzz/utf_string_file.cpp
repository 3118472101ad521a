// Fuzz target: UTF string files (a 2-byte big-endian count, then UTF-8), which the
// studio's other apps write too; a decoded text encodes back to the same bytes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/files/UtfStringFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  std::string text, again;
  if (!platform::decodeUtfString(bytes, text)) return 0;
  if (!platform::encodeUtfString(text, again) || bytes.compare(0, again.size(), again) != 0) __builtin_trap();
  return 0;
}
