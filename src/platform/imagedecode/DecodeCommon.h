#pragma once
#include <string>

#include "platform/imagedecode/UntrustedDecode.h"

namespace platform::decodedetail {

// An error text when a w x h image may not be decoded under the limits, else empty.
std::string sizeError(long long w, long long h, const DecodeLimits& limits);
bool stopped(const DecodeLimits& limits);
inline const char* kStopped = "decoding stopped: over its time limit";

inline std::uint32_t premultiplied(unsigned r, unsigned g, unsigned b, unsigned a) {
  if (a == 255) return 0xFF000000u | (r << 16) | (g << 8) | b;
  auto mul = [a](unsigned c) { return (c * a + 127) / 255; };
  return (a << 24) | (mul(r) << 16) | (mul(g) << 8) | mul(b);
}

inline DecodedPixels failure(std::string why) {
  DecodedPixels out;
  out.error = std::move(why);
  return out;
}

}  // namespace platform::decodedetail
