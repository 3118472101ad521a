/*
 * Decodes a PNG held in memory to premultiplied ARGB with libspng. The context gets its checksum
 * and memory rules before it reads any input, then the header is checked against the limits, and
 * the rows are decoded one at a time into an RGBA buffer that is converted at the end. An error in
 * any row fails the whole image.
 */
#include <spng.h>

#include <memory>

#include "platform/imagedecode/DecodeCommon.h"

namespace platform {

using namespace decodedetail;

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
  std::size_t rowBytes = static_cast<std::size_t>(ihdr.width) * 4;
  // Row writes below rely on this equality: a row_num under the height then stays inside the
  // buffer. For 3x2 pixels rowBytes is 12 and size 24, so row 1 fills bytes 12 to 23.
  if (size != rowBytes * ihdr.height) return failure("PNG: unexpected decoded size");
  // With the progressive flag and no output buffer this only prepares decoding; the loop below
  // fetches the rows.
  if (int e = spng_decode_image(c, nullptr, 0, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS | SPNG_DECODE_PROGRESSIVE))
    return failure(std::string("PNG: ") + spng_strerror(e));

  std::vector<unsigned char> rgba(size);
  // Row by row, so a slow image can be stopped; interlaced rows land in their places.
  while (true) {
    if (stopped(limits)) return failure(kStopped);
    spng_row_info info{};
    int e = spng_get_row_info(c, &info);
    if (e == SPNG_EOI) break;
    if (e) return failure(std::string("PNG: ") + spng_strerror(e));
    if (info.row_num >= ihdr.height) return failure("PNG: row outside the image");
    e = spng_decode_row(c, rgba.data() + rowBytes * info.row_num, rowBytes);
    // The final row reports SPNG_EOI after its pixels are written, so this is a normal end.
    if (e == SPNG_EOI) break;
    if (e) return failure(std::string("PNG: ") + spng_strerror(e));
  }

  DecodedPixels out;
  out.width = static_cast<int>(ihdr.width);
  out.height = static_cast<int>(ihdr.height);
  out.argb.resize(static_cast<std::size_t>(out.width) * out.height);
  for (std::size_t i = 0; i < out.argb.size(); ++i) {
    const unsigned char* p = &rgba[i * 4];
    // PNG alpha is not premultiplied: red 200 at alpha 128 becomes (200 * 128 + 127) / 255 = 100.
    out.argb[i] = premultiplied(p[0], p[1], p[2], p[3]);
  }
  return out;
}

}  // namespace platform
