// Renders the promotion server's SVG art into the images it serves: every drawing as
// PNG at its own size, and each game icon (a drawing not named banner_*) also as JPEG,
// flattened on white.
//   carwash_promo_art OUT_DIR FILE.svg...
#include <cairo.h>
#include <librsvg/rsvg.h>
#include <turbojpeg.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Returns true only when compressing, writing and closing all succeed; the surface stays the
// caller's.
bool writeJpeg(cairo_surface_t* argb, const std::string& path) {
  int w = cairo_image_surface_get_width(argb), h = cairo_image_surface_get_height(argb);
  int stride = cairo_image_surface_get_stride(argb);
  const unsigned char* px = cairo_image_surface_get_data(argb);
  // Premultiplied ARGB over white, as RGB.
  std::vector<unsigned char> rgb(static_cast<std::size_t>(w) * h * 3);
  // Rows are found through the stride, since cairo may pad each one, while the RGB buffer is
  // packed at 3 bytes a pixel.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      std::uint32_t p = *reinterpret_cast<const std::uint32_t*>(px + static_cast<std::ptrdiff_t>(y) * stride + x * 4);
      unsigned a = p >> 24;
      unsigned char* out = &rgb[(static_cast<std::size_t>(y) * w + x) * 3];
      // A premultiplied channel is at most its alpha, so adding the white share 255 - a cannot
      // pass 255. Half-transparent red (a 128, red 128, green 0) gives red 255 and green 127.
      out[0] = static_cast<unsigned char>(((p >> 16) & 255) + (255 - a));
      out[1] = static_cast<unsigned char>(((p >> 8) & 255) + (255 - a));
      out[2] = static_cast<unsigned char>((p & 255) + (255 - a));
    }
  tjhandle tj = tjInitCompress();
  // Left null with size 0, so the library allocates the output itself; tjFree must release it.
  unsigned char* jpeg = nullptr;
  unsigned long size = 0;
  bool ok = tj && tjCompress2(tj, rgb.data(), w, 0, h, TJPF_RGB, &jpeg, &size, TJSAMP_420, 90, 0) == 0;
  if (ok) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ok = f && std::fwrite(jpeg, 1, size, f) == size;
    // Closing flushes the last buffered bytes, so its result counts too; it runs first so that the
    // file is closed even after a short write.
    if (f) ok = std::fclose(f) == 0 && ok;
  }
  if (jpeg) tjFree(jpeg);
  if (tj) tjDestroy(tj);
  return ok;
}

// Writes OUT_DIR/STEM.png and perhaps STEM.jpg; a failure is reported on stderr with the drawing's
// path.
bool render(const std::string& svg, const std::string& outDir) {
  GError* err = nullptr;
  RsvgHandle* handle = rsvg_handle_new_from_file(svg.c_str(), &err);
  if (!handle) {
    std::fprintf(stderr, "%s: %s\n", svg.c_str(), err ? err->message : "cannot read");
    if (err) g_error_free(err);
    return false;
  }
  double w = 0, h = 0;
  rsvg_handle_get_intrinsic_size_in_pixels(handle, &w, &h);
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(w), static_cast<int>(h));
  cairo_t* cr = cairo_create(s);
  RsvgRectangle viewport{0, 0, w, h};
  bool ok = rsvg_handle_render_document(handle, cr, &viewport, &err);
  cairo_destroy(cr);
  // Only the stem is kept: "art/banner_a.svg" becomes "banner_a", which gives a PNG but no JPEG.
  std::string stem = std::filesystem::path(svg).stem().string();
  if (ok) ok = cairo_surface_write_to_png(s, (outDir + "/" + stem + ".png").c_str()) == CAIRO_STATUS_SUCCESS;
  if (ok && stem.rfind("banner_", 0) != 0) ok = writeJpeg(s, outDir + "/" + stem + ".jpg");
  // err is set only by librsvg, so a failed PNG or JPEG write gets the general text.
  if (!ok) std::fprintf(stderr, "%s: %s\n", svg.c_str(), err ? err->message : "cannot render or write");
  if (err) g_error_free(err);
  cairo_surface_destroy(s);
  g_object_unref(handle);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: carwash_promo_art OUT_DIR FILE.svg...\n");
    return 2;
  }
  std::filesystem::create_directories(argv[1]);
  bool ok = true;
  // render stands before && so that one bad drawing does not stop the ones after it.
  for (int i = 2; i < argc; ++i) ok = render(argv[i], argv[1]) && ok;
  return ok ? 0 : 1;
}
