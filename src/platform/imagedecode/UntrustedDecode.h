#pragma once
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// Bounds for decoding bytes from outside (server images, cached files). Sizes are
// checked from the header before any pixel is allocated.
struct DecodeLimits {
  int maxWidth = 4096;
  int maxHeight = 4096;
  std::int64_t maxPixels = 4096LL * 4096LL;
  std::size_t maxInputBytes = 8u * 1024 * 1024;
  // The largest picture wanted: one larger in either direction is decoded smaller, its
  // shape kept, to fit inside fitWidth x fitHeight (JPEG by the decoder's own scaling,
  // then every format by one area-averaging pass over the rows as they come), so its
  // full size is never held. 0 in both: the picture's own size.
  int fitWidth = 0;
  int fitHeight = 0;
  // What one decode may hold besides its result: a progressive JPEG's coefficients, an
  // interlaced PNG's or GIF's whole picture. A picture that needs more fails.
  std::size_t maxWorkingBytes = 64u * 1024 * 1024;
  // Decoding stops (as a failure) once this passes or `cancel` is set, checked between
  // rows where the decoder allows it.
  std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::time_point::max();
  const std::atomic<bool>* cancel = nullptr;
};

// Premultiplied ARGB in native 32-bit words (0xAARRGGBB), rows top to bottom, no padding.
struct DecodedPixels {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> argb;
  std::string error;  // empty on success
  bool ok() const { return error.empty() && width > 0 && height > 0; }
};

// The size a w x h picture is decoded at under the limits' fit (never larger than w x h).
void fittedSize(int w, int h, const DecodeLimits& limits, int& outW, int& outH);

// Decoders made for hostile input: PNG with libspng (chunk and size limits), JPEG with
// libjpeg-turbo (at most 500 progressive scans; its progress callback abandons a decode
// at the deadline), GIF with giflib's line reader (first frame only; colour indexes
// outside the palette are transparent). Never throws.
DecodedPixels decodePng(const std::string& bytes, const DecodeLimits& limits);
DecodedPixels decodeJpeg(const std::string& bytes, const DecodeLimits& limits);
DecodedPixels decodeGif(const std::string& bytes, const DecodeLimits& limits);
// Picks the decoder by the file's signature.
DecodedPixels decodeUntrusted(const std::string& bytes, const DecodeLimits& limits);

}  // namespace platform
