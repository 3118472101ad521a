// Fuzz target: the JPEG decoder for images from outside.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/imagedecode/UntrustedDecode.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  platform::DecodeLimits limits;
  limits.maxWidth = limits.maxHeight = 2048;
  limits.maxPixels = 2048 * 2048;
  // The bytes are copied into a string, so a null pointer with size 0 gives an empty one.
  platform::DecodedPixels p = platform::decodeJpeg(std::string(reinterpret_cast<const char*>(data), size), limits);
  // On success there is one element per pixel: 3 by 2 must give 6.
  if (p.ok() && p.argb.size() != static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.height)) __builtin_trap();
  return 0;
}
