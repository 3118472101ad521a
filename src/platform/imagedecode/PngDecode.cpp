#include <spng.h>

#include <memory>

#include "platform/imagedecode/DecodeCommon.h"
#include "platform/imagedecode/PictureRows.h"

namespace platform {

using namespace decodedetail;

namespace {

void premultiplyRow(const unsigned char* rgba, std::uint32_t* out, std::size_t width) {
  for (std::size_t x = 0; x < width; ++x) {
    const unsigned char* p = &rgba[x * 4];
    out[x] = premultiplied(p[0], p[1], p[2], p[3]);
  }
}

}  // namespace

DecodedPixels decodePng(const std::string& bytes, const DecodeLimits& limits) {
  std::unique_ptr<spng_ctx, void (*)(spng_ctx*)> ctx(spng_ctx_new(0), spng_ctx_free);
  if (!ctx) return failure("out of memory for the PNG decoder");
  spng_ctx* c = ctx.get();
  // A damaged ancillary chunk is dropped; a damaged critical one fails the image.
  spng_set_crc_action(c, SPNG_CRC_ERROR, SPNG_CRC_DISCARD);
  spng_set_chunk_limits(c, 1u << 20, 4u << 20);
  // The size limits are checked below, from the header, with their own message.
  spng_set_image_limits(c, 0x7FFFFFFFu, 0x7FFFFFFFu);
  if (bytes.size() > limits.maxInputBytes) return failure("image data larger than the limit");
  spng_set_png_buffer(c, bytes.data(), bytes.size());

  spng_ihdr ihdr{};
  if (int e = spng_get_ihdr(c, &ihdr)) return failure(std::string("PNG header: ") + spng_strerror(e));
  if (auto e = sizeError(ihdr.width, ihdr.height, limits); !e.empty()) return failure(e);
  std::size_t size = 0;
  if (int e = spng_decoded_image_size(c, SPNG_FMT_RGBA8, &size))
    return failure(std::string("PNG: ") + spng_strerror(e));
  const std::size_t width = ihdr.width, rowBytes = width * 4;
  if (size != rowBytes * ihdr.height) return failure("PNG: unexpected decoded size");
  // Rows of an interlaced picture come pass by pass, each filling some of its pixels: it
  // is gathered whole before its rows go on; any other comes and goes row by row.
  const bool interlaced = ihdr.interlace_method != SPNG_INTERLACE_NONE;
  if (interlaced && size > limits.maxWorkingBytes)
    return failure("interlaced PNG larger than the working memory limit");
  if (int e = spng_decode_image(c, nullptr, 0, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS | SPNG_DECODE_PROGRESSIVE))
    return failure(std::string("PNG: ") + spng_strerror(e));

  const int w = static_cast<int>(ihdr.width), h = static_cast<int>(ihdr.height);
  int outW = 0, outH = 0;
  fittedSize(w, h, limits, outW, outH);
  PictureRows picture(w, h, outW, outH);
  std::vector<unsigned char> rgba(interlaced ? size : rowBytes);
  std::vector<std::uint32_t> argb(width);
  int next = 0;  // the next row the picture takes
  while (true) {
    if (stopped(limits)) return failure(kStopped);
    spng_row_info info{};
    int e = spng_get_row_info(c, &info);
    if (e == SPNG_EOI) break;
    if (e) return failure(std::string("PNG: ") + spng_strerror(e));
    if (info.row_num >= ihdr.height) return failure("PNG: row outside the image");
    unsigned char* row = interlaced ? rgba.data() + rowBytes * info.row_num : rgba.data();
    e = spng_decode_row(c, row, rowBytes);
    if (e && e != SPNG_EOI) return failure(std::string("PNG: ") + spng_strerror(e));
    if (!interlaced && static_cast<int>(info.row_num) == next) {
      premultiplyRow(row, argb.data(), width);
      picture.add(argb.data());
      ++next;
    }
    if (e == SPNG_EOI) break;
  }
  for (; interlaced && next < h; ++next) {
    if (stopped(limits)) return failure(kStopped);
    premultiplyRow(rgba.data() + rowBytes * static_cast<std::size_t>(next), argb.data(), width);
    picture.add(argb.data());
  }
  return picture.take();
}

}  // namespace platform
