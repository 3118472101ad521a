// Fuzz target: the image header reader, which sizes a picture before any decoding. A size
// it gives may never understate an image that a decoder then reads in full (no size at
// all is the safe answer: the caller refuses the picture).
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/image/ImageHeader.h"
#include "platform/imagedecode/UntrustedDecode.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const auto header = platform::readImageHeader(bytes);
  if (header && (header->width <= 0 || header->height <= 0)) __builtin_trap();
  platform::DecodeLimits limits;
  limits.maxWidth = limits.maxHeight = 1024;
  limits.maxPixels = 1024 * 1024;
  const platform::DecodedPixels p = platform::decodeUntrusted(bytes, limits);
  if (p.ok() && header && (header->width < p.width || header->height < p.height)) __builtin_trap();
  return 0;
}
