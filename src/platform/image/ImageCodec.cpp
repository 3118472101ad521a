#include "platform/image/ImageCodec.h"

#include <SDL.h>
#include <SDL_image.h>
#include <cairo.h>

#include "platform/image/ImageHeader.h"

namespace platform {
namespace {

void initImageLoaders() {
  static bool done = false;
  if (done) return;
  done = true;
  IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
}

std::string limitError(int w, int h, const ImageLimits& limits) {
  if (w > limits.maxWidth || h > limits.maxHeight || static_cast<std::int64_t>(w) * h > limits.maxPixels)
    return "image of " + std::to_string(w) + "x" + std::to_string(h) + " pixels is over the size limit";
  return {};
}

// SDL's ARGB8888 is straight alpha in a native 32-bit word; cairo's ARGB32 is the same
// word, premultiplied.
cairo_surface_t* toCairo(SDL_Surface* argb) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, argb->w, argb->h);
  if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(s);
    return nullptr;
  }
  cairo_surface_flush(s);
  unsigned char* dst = cairo_image_surface_get_data(s);
  int dstStride = cairo_image_surface_get_stride(s);
  SDL_LockSurface(argb);
  const auto* src = static_cast<const unsigned char*>(argb->pixels);
  for (int y = 0; y < argb->h; ++y) {
    const auto* in = reinterpret_cast<const std::uint32_t*>(src + static_cast<std::ptrdiff_t>(y) * argb->pitch);
    auto* out = reinterpret_cast<std::uint32_t*>(dst + static_cast<std::ptrdiff_t>(y) * dstStride);
    for (int x = 0; x < argb->w; ++x) {
      std::uint32_t p = in[x];
      std::uint32_t a = p >> 24;
      if (a == 255) {
        out[x] = p;
      } else {
        auto mul = [a](std::uint32_t c) { return (c * a + 127) / 255; };
        out[x] = (a << 24) | (mul((p >> 16) & 255) << 16) | (mul((p >> 8) & 255) << 8) | mul(p & 255);
      }
    }
  }
  SDL_UnlockSurface(argb);
  cairo_surface_mark_dirty(s);
  return s;
}

cairo_status_t appendPng(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

DecodedImage decodeImage(const std::string& bytes, const ImageLimits& limits) {
  DecodedImage result;
  auto header = readImageHeader(bytes);
  if (!header) {
    result.error = "not a PNG, JPEG or GIF image";
    return result;
  }
  if (auto e = limitError(header->width, header->height, limits); !e.empty()) {
    result.error = e;
    return result;
  }
  if (bytes.size() > 0x7FFFFFFF) {
    result.error = "image data too large";
    return result;
  }
  initImageLoaders();
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  SDL_Surface* loaded = rw ? IMG_Load_RW(rw, 1) : nullptr;
  if (!loaded) {
    result.error = std::string("image decoding failed: ") + IMG_GetError();
    return result;
  }
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  if (!argb) {
    result.error = std::string("image conversion failed: ") + SDL_GetError();
    return result;
  }
  // The decoder may disagree with the header; hold it to the limits too.
  if (auto e = limitError(argb->w, argb->h, limits); !e.empty()) {
    SDL_FreeSurface(argb);
    result.error = e;
    return result;
  }
  cairo_surface_t* surface = toCairo(argb);
  SDL_FreeSurface(argb);
  if (!surface) {
    result.error = "out of memory for the image";
    return result;
  }
  result.bitmap = std::make_shared<runtime::BitmapData>(surface);
  return result;
}

Http::RequestId loadImage(const std::string& url, ImageCallback done, const ImageLimits& limits) {
  return Http::instance().getBinary(url, [done = std::move(done), limits](const HttpResult& r) {
    if (!done) return;
    if (!r.ok) {
      done(DecodedImage{nullptr, r.error});
      return;
    }
    done(decodeImage(r.body, limits));
  });
}

Status encodePng(const runtime::BitmapData& bitmap, std::string& out) {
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
