/*
 * Copies pixels between a cairo image surface, which stores colour multiplied by alpha, and a
 * plain array with straight colour. read() and toBitmap() walk the rows in the same way and differ
 * in the conversion. Effects can then change the array freely and build a new bitmap at the end.
 */
#include "game/webgame/utils/BitmapPixels.h"

#include <cairo.h>

#include <cstring>

namespace game {

namespace {
// The rounding BitmapData uses, so a copy reads back as getPixel32 would.
std::uint32_t unpremultiply(std::uint32_t p) {
  const std::uint32_t a = p >> 24;
  // Avoids dividing by zero; a clear pixel loses its colour.
  if (a == 0) return 0;
  // Adding a / 2 rounds to nearest: alpha 128 and stored 64 give 16384 / 128 = 128. The cap covers
  // a stored channel greater than its alpha.
  auto ch = [a](std::uint32_t c) { return std::min<std::uint32_t>(255, (c * 255 + a / 2) / a); };
  return (a << 24) | (ch((p >> 16) & 0xFF) << 16) | (ch((p >> 8) & 0xFF) << 8) | ch(p & 0xFF);
}

std::uint32_t premultiply(std::uint32_t argb) {
  const std::uint32_t a = argb >> 24;
  // The way back: 128 at alpha 128 gives 16511 / 255 = 64. Full colour gives exactly the alpha, so
  // no channel exceeds it.
  auto ch = [a](std::uint32_t c) { return (c * a + 127) / 255; };
  return (a << 24) | (ch((argb >> 16) & 0xFF) << 16) | (ch((argb >> 8) & 0xFF) << 8) | ch(argb & 0xFF);
}

bool readable(cairo_surface_t* s) {
  if (!s || cairo_surface_status(s) != CAIRO_STATUS_SUCCESS || cairo_surface_get_type(s) != CAIRO_SURFACE_TYPE_IMAGE)
    return false;
  const auto f = cairo_image_surface_get_format(s);
  return f == CAIRO_FORMAT_ARGB32 || f == CAIRO_FORMAT_RGB24;
}
}  // namespace

BitmapPixels BitmapPixels::read(const runtime::BitmapData& bitmap) {
  BitmapPixels px;
  px.width = bitmap.width();
  px.height = bitmap.height();
  px.transparent = bitmap.transparent();
  // Zero-filled, so an unreadable surface still yields an array of the right size.
  px.argb.assign(static_cast<std::size_t>(px.width) * static_cast<std::size_t>(px.height), 0);
  cairo_surface_t* s = bitmap.surface();
  if (px.argb.empty() || !readable(s)) return px;
  cairo_surface_flush(s);
  // RGB24 leaves its top byte undefined, so full alpha is put in below.
  const bool opaque = cairo_image_surface_get_format(s) == CAIRO_FORMAT_RGB24;
  const unsigned char* data = cairo_image_surface_get_data(s);
  // Rows may be padded, so step by stride and not by width * 4.
  const int stride = cairo_image_surface_get_stride(s);
  for (int y = 0; y < px.height; ++y) {
    for (int x = 0; x < px.width; ++x) {
      std::uint32_t p;
      std::memcpy(&p, data + static_cast<std::ptrdiff_t>(y) * stride + 4 * x, 4);
      px.at(x, y) = opaque ? (0xFF000000u | (p & 0xFFFFFF)) : unpremultiply(p);
    }
  }
  return px;
}

runtime::BitmapDataPtr BitmapPixels::toBitmap() const {
  auto out = std::make_shared<runtime::BitmapData>(width, height, transparent, 0);
  cairo_surface_t* s = out->surface();
  if (argb.empty() || !readable(s)) return out;
  cairo_surface_flush(s);
  unsigned char* data = cairo_image_surface_get_data(s);
  const int stride = cairo_image_surface_get_stride(s);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const std::uint32_t p = premultiply(transparent ? at(x, y) : (at(x, y) | 0xFF000000u));
      std::memcpy(data + static_cast<std::ptrdiff_t>(y) * stride + 4 * x, &p, 4);
    }
  }
  // Cairo must be told that the pixels changed behind its back.
  cairo_surface_mark_dirty(s);
  return out;
}

}  // namespace game
