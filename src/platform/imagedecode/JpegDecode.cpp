/*
 * Decodes a JPEG held in memory to opaque ARGB through the TurboJPEG API. The header is read
 * first, so the size limits are applied before the pixel buffers are allocated; the whole image is
 * then decoded in one call and repacked. Only a fatal decoder error rejects the image: after a
 * warning the pixels that were produced are kept.
 */
#include <turbojpeg.h>

#include <memory>

#include "platform/imagedecode/DecodeCommon.h"

namespace platform {

using namespace decodedetail;

DecodedPixels decodeJpeg(const std::string& bytes, const DecodeLimits& limits) {
  if (bytes.size() > limits.maxInputBytes) return failure("image data larger than the limit");
  std::unique_ptr<void, int (*)(tjhandle)> tj(tjInitDecompress(), tjDestroy);
  if (!tj) return failure("out of memory for the JPEG decoder");
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  auto size = static_cast<unsigned long>(bytes.size());
  int w = 0, h = 0, subsamp = 0, colorspace = 0;
  if (tjDecompressHeader3(tj.get(), data, size, &w, &h, &subsamp, &colorspace) != 0)
    return failure(std::string("JPEG header: ") + tjGetErrorStr2(tj.get()));
  if (auto e = sizeError(w, h, limits); !e.empty()) return failure(e);
  if (stopped(limits)) return failure(kStopped);
  // Four bytes a pixel to match TJPF_RGBA. The cast comes first so that the product is computed in
  // size_t, not int.
  std::vector<unsigned char> rgba(static_cast<std::size_t>(w) * h * 4);
  // The scan limit refuses progressive files built to take minutes; the call itself
  // cannot be stopped midway, so it is bounded by the size and scan limits.
  if (tjDecompress2(tj.get(), data, size, rgba.data(), w, 0, h, TJPF_RGBA, TJFLAG_LIMITSCANS) != 0 &&
      tjGetErrorCode(tj.get()) == TJERR_FATAL)
    return failure(std::string("JPEG: ") + tjGetErrorStr2(tj.get()));
  if (stopped(limits)) return failure(kStopped);
  DecodedPixels out;
  out.width = w;
  out.height = h;
  out.argb.resize(static_cast<std::size_t>(w) * h);
  for (std::size_t i = 0; i < out.argb.size(); ++i) {
    const unsigned char* p = &rgba[i * 4];
    // JPEG carries no alpha, so 255 is passed and premultiplied only packs the bytes.
    out.argb[i] = premultiplied(p[0], p[1], p[2], 255);
  }
  return out;
}

}  // namespace platform
