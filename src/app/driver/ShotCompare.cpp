/*
 * Compares a rendered picture with a reference PNG, pixel by pixel and channel by channel, and can
 * draw where they differ. readReference loads the PNG and insists on the expected size,
 * compareShots counts the differing pixels, and differenceImage paints them with the same
 * tolerance rule, so its red pixels are the ones counted. The surfaces returned belong to the
 * caller, who must destroy them.
 */
#include "app/driver/ShotCompare.h"

#include <cairo.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/image/ImageHeader.h"

namespace app::driver {
namespace {

// A view into a surface's memory that owns nothing, so the surface must outlive it. Pixels are
// read as 32-bit values, 4 bytes each.
struct Pixels {
  const unsigned char* data;
  int stride;
  bool opaque;  // RGB24: the top byte is not alpha
  std::uint32_t at(int x, int y) const {
    std::uint32_t p;
    // Rows are stride bytes apart, which may be more than 4 times the width. The offset is widened
    // first so a large picture does not overflow int.
    std::memcpy(&p, data + static_cast<std::ptrdiff_t>(y) * stride + 4 * x, 4);
    // cairo leaves the top byte of RGB24 undefined. Forcing it to 0xFF lets such a pixel equal an
    // opaque ARGB32 one.
    return opaque ? (p | 0xFF000000u) : p;
  }
};

Pixels pixelsOf(cairo_surface_t* s) {
  // cairo requires a flush before its pixel memory is read directly, or pending drawing could be
  // missed.
  cairo_surface_flush(s);
  return {cairo_image_surface_get_data(s), cairo_image_surface_get_stride(s),
          cairo_image_surface_get_format(s) == CAIRO_FORMAT_RGB24};
}

// The worst single channel, not a sum: 0xFF102030 against 0xFF152033 differs by 5 and 3, giving 5.
int channelDifference(std::uint32_t a, std::uint32_t b) {
  int worst = 0;
  for (int shift = 0; shift < 32; shift += 8)
    worst = std::max(worst, std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
  return worst;
}

bool sameSize(cairo_surface_t* a, cairo_surface_t* b) {
  return cairo_image_surface_get_width(a) == cairo_image_surface_get_width(b) &&
         cairo_image_surface_get_height(a) == cairo_image_surface_get_height(b);
}

struct ByteReader {
  const std::string* bytes;
  std::size_t at = 0;
};

cairo_status_t readBytes(void* closure, unsigned char* data, unsigned int length) {
  auto* r = static_cast<ByteReader*>(closure);
  // at never passes the size, so the subtraction cannot wrap. A short file ends in a read error
  // instead of a partial copy.
  if (r->bytes->size() - r->at < length) return CAIRO_STATUS_READ_ERROR;
  std::memcpy(data, r->bytes->data() + r->at, length);
  r->at += length;
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

ShotComparison compareShots(cairo_surface_t* actual, cairo_surface_t* reference, int tolerance) {
  ShotComparison c;
  c.sameSize = sameSize(actual, reference);
  // The counts are not computed in this case, so look at sameSize before reading them.
  if (!c.sameSize) return c;
  const Pixels a = pixelsOf(actual), r = pixelsOf(reference);
  const int w = cairo_image_surface_get_width(actual), h = cairo_image_surface_get_height(actual);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const int d = channelDifference(a.at(x, y), r.at(x, y));
      c.largest = std::max(c.largest, d);
      // Strictly greater: a difference equal to the tolerance still passes.
      c.differing += d > tolerance;
    }
  }
  return c;
}

cairo_surface_t* differenceImage(cairo_surface_t* actual, cairo_surface_t* reference, int tolerance) {
  const int w = cairo_image_surface_get_width(reference), h = cairo_image_surface_get_height(reference);
  cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
  const Pixels r = pixelsOf(reference);
  const bool comparable = sameSize(actual, reference);
  // When the sizes differ the reference is compared with itself, so the result is just its grey
  // picture, without red.
  const Pixels a = comparable ? pixelsOf(actual) : r;
  unsigned char* data = cairo_image_surface_get_data(out);
  const int stride = cairo_image_surface_get_stride(out);
  for (int y = 0; y < h; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    for (int x = 0; x < w; ++x) {
      const std::uint32_t p = r.at(x, y);
      const int d = channelDifference(a.at(x, y), p);
      if (d > tolerance) {
        // Bigger differences are darker: a difference of 10 gives red 250, one of 255 gives 128.
        const std::uint32_t red = static_cast<std::uint32_t>(255 - d / 2);
        row[x] = red << 16;
      } else {
        // Pale grey of the reference's brightness: where things are, without colour.
        const int grey = (((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF)) / 3;
        // Maps 0 to 255 onto 192 to 255, so even black stays pale and the red stands out.
        const auto v = static_cast<std::uint32_t>(192 + grey / 4);
        row[x] = (v << 16) | (v << 8) | v;
      }
    }
  }
  // Tells cairo that the pixels were written behind its back.
  cairo_surface_mark_dirty(out);
  return out;
}

cairo_surface_t* readReference(const std::string& file, int width, int height, std::string& reason) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    reason = "no reference " + file;
    return nullptr;
  }
  std::ostringstream all;
  all << in.rdbuf();
  const std::string bytes = all.str();
  auto header = platform::readImageHeader(bytes);
  if (!header || header->format != platform::ImageFormat::Png) {
    reason = "the reference " + file + " is no PNG";
    return nullptr;
  }
  // Checked from the header, before the picture is decoded, so compareShots gets surfaces of equal
  // size.
  if (header->width != width || header->height != height) {
    reason = "the reference " + file + " is " + std::to_string(header->width) + "x" + std::to_string(header->height) +
             ", the stage's picture " + std::to_string(width) + "x" + std::to_string(height);
    return nullptr;
  }
  ByteReader reader{&bytes};
  cairo_surface_t* s = cairo_image_surface_create_from_png_stream(readBytes, &reader);
  // On failure cairo returns an error surface rather than null, so the status must be asked.
  if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
    reason = "cannot read the reference " + file + ": " + cairo_status_to_string(cairo_surface_status(s));
    cairo_surface_destroy(s);
    return nullptr;
  }
  return s;
}

}  // namespace app::driver
