#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "platform/files/Status.h"
#include "platform/imagedecode/UntrustedDecode.h"
#include "platform/net/Http.h"
#include "runtime/display/BitmapData.h"

namespace platform {

// As DecodeLimits (imagedecode/UntrustedDecode.h): the sizes and bytes an image may have,
// the size it is wanted at most (0: its own) and the working memory of its decode.
struct ImageLimits {
  int maxWidth = 4096;
  int maxHeight = 4096;
  std::int64_t maxPixels = 4096LL * 4096LL;
  std::size_t maxInputBytes = 8u * 1024 * 1024;
  int fitWidth = 0;
  int fitHeight = 0;
  std::size_t maxWorkingBytes = 64u * 1024 * 1024;
};

struct DecodedImage {
  runtime::BitmapDataPtr bitmap;  // null on failure
  std::string error;
};

// Decodes PNG, JPEG or GIF bytes (the first frame of a GIF) into a premultiplied ARGB32
// bitmap, here and now, with the decoders made for hostile input (see imagedecode/).
// The size is read from the header first; an image over the limits is refused before
// any pixel is allocated. Bytes from outside are better decoded off the event thread,
// through ImageDecoder::instance() (ImageDecoder.h).
DecodedImage decodeImage(const std::string& bytes, const ImageLimits& limits = {});
DecodeLimits decodeLimitsOf(const ImageLimits& limits);
DecodedImage toBitmap(const DecodedPixels& pixels);

// Fetches an image from an http(s) address and decodes it off the event thread (the
// chosen ImageDecoder); `done` runs on the event thread, with the bitmap or the
// reason it failed.
using ImageCallback = std::function<void(const DecodedImage&)>;
Http::RequestId loadImage(const std::string& url, ImageCallback done, const ImageLimits& limits = {});

// Encodes a bitmap as PNG bytes.
Status encodePng(const runtime::BitmapData& bitmap, std::string& out);

}  // namespace platform
