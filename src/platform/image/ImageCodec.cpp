/*
 * Turns image bytes into bitmaps and bitmaps into PNG bytes. decodeImage does the whole decode on
 * the calling thread, while loadImage fetches first and passes the body to the chosen
 * ImageDecoder. decodeLimitsOf and toBitmap are the steps before and after the decode itself,
 * which the threaded decoder uses as well.
 */
#include "platform/image/ImageCodec.h"

#include <cairo.h>

#include <cstring>

#include "platform/image/ImageDecoder.h"

namespace platform {
namespace {

// Cairo calls this once for each piece of the PNG; `closure` is the output string given to
// encodePng.
cairo_status_t appendPng(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

// Leaves the deadline and cancel flag at their defaults; ThreadedImageDecoder sets them afterwards
// for its jobs.
DecodeLimits decodeLimitsOf(const ImageLimits& limits) {
  DecodeLimits d;
  d.maxWidth = limits.maxWidth;
  d.maxHeight = limits.maxHeight;
  d.maxPixels = limits.maxPixels;
  d.maxInputBytes = limits.maxInputBytes;
  d.fitWidth = limits.fitWidth;
  d.fitHeight = limits.fitHeight;
  d.maxWorkingBytes = limits.maxWorkingBytes;
  return d;
}

DecodedImage toBitmap(const DecodedPixels& pixels) {
  DecodedImage result;
  if (!pixels.ok()) {
    result.error = pixels.error.empty() ? "image decoding failed" : pixels.error;
    return result;
  }
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pixels.width, pixels.height);
  // Cairo returns a surface object even when creation fails, so the status tells, and that object
  // must still be destroyed.
  if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(s);
    result.error = "out of memory for the image";
    return result;
  }
  cairo_surface_flush(s);
  unsigned char* dst = cairo_image_surface_get_data(s);
  int stride = cairo_image_surface_get_stride(s);
  // Copies row by row because cairo's stride may be wider than the pixels, while the source rows
  // are packed. At width 10, row 2 starts at source pixel 20 and takes 40 bytes.
  for (int y = 0; y < pixels.height; ++y)
    std::memcpy(dst + static_cast<std::ptrdiff_t>(y) * stride,
                pixels.argb.data() + static_cast<std::size_t>(y) * pixels.width,
                static_cast<std::size_t>(pixels.width) * 4);
  // Cairo must be told that the pixels changed behind its back, or it may use stale contents.
  cairo_surface_mark_dirty(s);
  result.bitmap = std::make_shared<runtime::BitmapData>(s);
  return result;
}

DecodedImage decodeImage(const std::string& bytes, const ImageLimits& limits) {
  return toBitmap(decodeUntrusted(bytes, decodeLimitsOf(limits)));
}

Http::RequestId loadImage(const std::string& url, ImageCallback done, const ImageLimits& limits) {
  // The returned id names the HTTP request only; the decode job that follows has an id of its own.
  return Http::instance().getBinary(url, [done = std::move(done), limits](const HttpResult& r) {
    if (!done) return;
    if (!r.ok) {
      done(DecodedImage{nullptr, r.error});
      return;
    }
    ImageDecoder::instance().decode(r.body, done, limits);
  });
}

Status encodePng(const runtime::BitmapData& bitmap, std::string& out) {
  // Cleared first because appendPng only appends; after a failed encoding `out` may hold part of a
  // PNG.
  out.clear();
  cairo_surface_t* s = bitmap.surface();
  if (!s) return Status::failure("no image");
  cairo_surface_flush(s);
  cairo_status_t st = cairo_surface_write_to_png_stream(s, appendPng, &out);
  if (st != CAIRO_STATUS_SUCCESS)
    return Status::failure(std::string("PNG encoding failed: ") + cairo_status_to_string(st));
  return Status::success();
}

}  // namespace platform
