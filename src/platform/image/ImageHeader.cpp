/*
 * Finds an image's format and pixel size from its leading bytes without decoding a pixel.
 * readImageHeader picks a parser by signature, and each parser checks that the bytes exist before
 * reading them. Sizes pass through one range check, and unknown, cut or malformed input gives
 * nullopt.
 */
#include "platform/image/ImageHeader.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace platform {
namespace {

// The caller must have checked that i is in range. The cast keeps bytes from 0x80 up from turning
// negative.
unsigned byteAt(const std::string& b, std::size_t i) { return static_cast<unsigned char>(b[i]); }

std::uint32_t be32(const std::string& b, std::size_t i) {
  return (byteAt(b, i) << 24) | (byteAt(b, i + 1) << 16) | (byteAt(b, i + 2) << 8) | byteAt(b, i + 3);
}
unsigned be16(const std::string& b, std::size_t i) { return (byteAt(b, i) << 8) | byteAt(b, i + 1); }
unsigned le16(const std::string& b, std::size_t i) { return byteAt(b, i) | (byteAt(b, i + 1) << 8); }

// Takes 64-bit values so that a full 32-bit PNG size can be compared before it is narrowed to int.
std::optional<ImageHeader> sized(ImageFormat f, std::uint64_t w, std::uint64_t h) {
  if (w == 0 || h == 0 || w > 0x7FFFFFFF || h > 0x7FFFFFFF) return std::nullopt;
  return ImageHeader{f, static_cast<int>(w), static_cast<int>(h)};
}

std::optional<ImageHeader> png(const std::string& b) {
  // Signature, then the IHDR chunk: length, "IHDR", width, height (big-endian).
  if (b.size() < 24 || b.compare(12, 4, "IHDR") != 0) return std::nullopt;
  // The 8-byte signature and 4-byte length put "IHDR" at 12, the width at 16 and the height at 20,
  // hence the minimum of 24 bytes.
  return sized(ImageFormat::Png, be32(b, 16), be32(b, 20));
}

std::optional<ImageHeader> jpeg(const std::string& b) {
  std::size_t i = 2;
  while (i + 4 <= b.size()) {
    if (byteAt(b, i) != 0xFF) return std::nullopt;
    unsigned marker = byteAt(b, i + 1);
    if (marker == 0xFF) {  // fill byte
      ++i;
      continue;
    }
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {  // no length
      i += 2;
      continue;
    }
    if (marker == 0xDA || marker == 0xD9) return std::nullopt;  // scan before any frame
    unsigned length = be16(b, i + 2);
    // 0xC4, 0xC8 and 0xCC lie within the frame range but do not start a frame, so they are skipped
    // like other segments.
    bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) {
      if (i + 9 > b.size()) return std::nullopt;
      // After the marker, length and one precision byte, the height comes at i + 5, before the
      // width at i + 7.
      return sized(ImageFormat::Jpeg, be16(b, i + 7), be16(b, i + 5));
    }
    if (length < 2) return std::nullopt;
    // The length counts its own two bytes but not the marker: a segment at 2 with length 16 is
    // followed by one at 20.
    i += 2 + length;
  }
  return std::nullopt;
}

std::optional<ImageHeader> gif(const std::string& b) {
  if (b.size() < 13) return std::nullopt;
  unsigned w = le16(b, 6), h = le16(b, 8);
  std::size_t i = 13;
  // Skips the global colour table when its flag is set: low bits of 7 mean 2 << 7 = 256 entries of
  // 3 bytes, so i becomes 13 + 768 = 781.
  if (byteAt(b, 10) & 0x80) i += 3u * (2u << (byteAt(b, 10) & 7));
  // Skip extensions up to the first image descriptor.
  while (i < b.size()) {
    unsigned block = byteAt(b, i);
    if (block == 0x2C) {
      if (i + 9 > b.size()) return std::nullopt;
      // The first frame may exceed the stated screen, so the larger side counts: a 10 x 10 screen
      // with a 500 x 20 frame gives 500 x 20.
      w = std::max(w, le16(b, i + 5));
      h = std::max(h, le16(b, i + 7));
      return sized(ImageFormat::Gif, w, h);
    }
    if (block != 0x21 || i + 2 >= b.size()) return std::nullopt;
    // Passes the introducer and label. Sub-blocks follow, each a count byte and that many bytes,
    // until a count of 0, which the final increment steps over.
    i += 2;
    while (i < b.size() && byteAt(b, i) != 0) i += 1 + byteAt(b, i);
    ++i;
  }
  return std::nullopt;
}

}  // namespace

std::optional<ImageHeader> readImageHeader(const std::string& b) {
  if (b.size() >= 8 && b.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0) return png(b);
  if (b.size() >= 3 && byteAt(b, 0) == 0xFF && byteAt(b, 1) == 0xD8 && byteAt(b, 2) == 0xFF) return jpeg(b);
  if (b.size() >= 6 && (b.compare(0, 6, "GIF87a") == 0 || b.compare(0, 6, "GIF89a") == 0)) return gif(b);
  return std::nullopt;
}

}  // namespace platform
