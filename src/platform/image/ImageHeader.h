#pragma once
#include <optional>
#include <string>

namespace platform {

enum class ImageFormat { Png, Jpeg, Gif };

struct ImageHeader {
  ImageFormat format;
  int width = 0;
  int height = 0;
};

// Reads the format and pixel size from the first bytes of a PNG, JPEG or GIF, without
// decoding, so an oversized image can be refused before its pixels are allocated.
// For a GIF the size is the larger of the screen and the first frame. nullopt for any
// other or unreadable data.
std::optional<ImageHeader> readImageHeader(const std::string& bytes);

}  // namespace platform
