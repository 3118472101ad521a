/*
 * Chooses a decoder from the leading bytes of the data, and holds the size and stop checks that
 * the decoders share. A matching signature only selects the decoder, which does its own
 * validation.
 */
#include "platform/imagedecode/UntrustedDecode.h"

#include "platform/imagedecode/DecodeCommon.h"

namespace platform {

namespace decodedetail {

std::string sizeError(long long w, long long h, const DecodeLimits& limits) {
  if (w <= 0 || h <= 0) return "image without pixels";
  // The side checks come first and short-circuit, so w * h is computed only for sides that fit an
  // int and cannot overflow. By default 4096x4096 passes and 4097x1 does not.
  if (w > limits.maxWidth || h > limits.maxHeight || w * h > limits.maxPixels)
    return "image of " + std::to_string(w) + "x" + std::to_string(h) + " pixels is over the size limit";
  return {};
}

bool stopped(const DecodeLimits& limits) {
  return (limits.cancel && limits.cancel->load()) || std::chrono::steady_clock::now() > limits.deadline;
}

}  // namespace decodedetail

DecodedPixels decodeUntrusted(const std::string& b, const DecodeLimits& limits) {
  if (b.size() > limits.maxInputBytes) return decodedetail::failure("image data larger than the limit");
  if (b.size() >= 8 && b.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0) return decodePng(b, limits);
  if (b.size() >= 3 && b.compare(0, 3, "\xff\xd8\xff") == 0) return decodeJpeg(b, limits);
  if (b.size() >= 6 && (b.compare(0, 6, "GIF87a") == 0 || b.compare(0, 6, "GIF89a") == 0)) return decodeGif(b, limits);
  return decodedetail::failure("not a PNG, JPEG or GIF image");
}

}  // namespace platform
