// Fuzz target: the viewer's UTF string files ("privacypolicy.ptx", "agree.ptx") as read
// back from the device.
#include <glib.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "game/privacy/PrivacyFiles.h"
#include "platform/files/UtfStringFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const std::string policy = game::privacy::policyFromBytes(bytes);
  if (!g_utf8_validate(policy.data(), static_cast<gssize>(policy.size()), nullptr)) __builtin_trap();
  if (!policy.empty()) {
    // What was read is what the file's record holds: written again, it is its start.
    std::string record;
    if (!platform::encodeUtfString(policy, record) || bytes.compare(0, record.size(), record) != 0) __builtin_trap();
  }
  if (game::privacy::agreementFromBytes(bytes) && policy.find_first_of("123456789") == std::string::npos)
    __builtin_trap();  // agreed to a number without a non-zero digit
  return 0;
}
