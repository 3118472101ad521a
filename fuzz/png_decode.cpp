// Fuzz target: the PNG decoder for images from outside.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/imagedecode/UntrustedDecode.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  platform::DecodeLimits limits;
  limits.maxWidth = limits.maxHeight = 2048;
  limits.maxPixels = 2048 * 2048;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  platform::DecodedPixels p = platform::decodePng(bytes, limits);
  if (p.ok() && p.argb.size() != static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.height))
    __builtin_trap();
  // Fitted into a small box, as the promotion pictures are: never larger than the box.
  limits.fitWidth = 37;
  limits.fitHeight = 23;
  platform::DecodedPixels fitted = platform::decodePng(bytes, limits);
  if (fitted.ok() && (fitted.width > 37 || fitted.height > 23 ||
                      fitted.argb.size() != static_cast<std::size_t>(fitted.width) * fitted.height))
    __builtin_trap();
  return 0;
}
