// Renders the promotion server's SVG art into the images it serves: every drawing as
// PNG at its own size, and each game icon (a drawing not named banner_*) also as JPEG,
// flattened on white.
//   carwash_promo_art OUT_DIR FILE.svg...
// With --hostile, the pictures of the fault modes, drawn from one icon: huge.png and
// huge.jpg (4096 x 4096, small in bytes) and scans.jpg (4096 x 4096, progressive, in 497
// scans: within every size limit, and seconds of work to decode).
//   carwash_promo_art --hostile OUT_DIR ICON.svg
#include <cairo.h>
#include <librsvg/rsvg.h>

#include <cstdio>
#include <cstdlib>
// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int kHugeSide = 4096;

// Premultiplied ARGB over white, as RGB rows.
std::vector<unsigned char> rgbOverWhite(cairo_surface_t* argb) {
  cairo_surface_flush(argb);
  int w = cairo_image_surface_get_width(argb), h = cairo_image_surface_get_height(argb);
  int stride = cairo_image_surface_get_stride(argb);
  const unsigned char* px = cairo_image_surface_get_data(argb);
  std::vector<unsigned char> rgb(static_cast<std::size_t>(w) * h * 3);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      std::uint32_t p = *reinterpret_cast<const std::uint32_t*>(px + static_cast<std::ptrdiff_t>(y) * stride + x * 4);
      unsigned a = p >> 24;
      unsigned char* out = &rgb[(static_cast<std::size_t>(y) * w + x) * 3];
      out[0] = static_cast<unsigned char>(((p >> 16) & 255) + (255 - a));
      out[1] = static_cast<unsigned char>(((p >> 8) & 255) + (255 - a));
      out[2] = static_cast<unsigned char>((p & 255) + (255 - a));
    }
  return rgb;
}

// A valid progressive script whose third scan, a refinement of the whole AC band of the
// first component, can be repeated: on a picture of one colour it changes nothing, and
// the decoder, which only warns about a repeated scan, walks every coefficient of every
// block again for each copy.
std::vector<jpeg_scan_info> refinableScans() {
  return {{3, {0, 1, 2, 0}, 0, 0, 0, 0},
          {1, {0, 0, 0, 0}, 1, 63, 0, 1},
          {1, {0, 0, 0, 0}, 1, 63, 1, 0},
          {1, {1, 0, 0, 0}, 1, 63, 0, 0},
          {1, {2, 0, 0, 0}, 1, 63, 0, 0}};
}

// The bytes of scan number `n` (from 0): its SOS segment and its entropy-coded data, up
// to the next marker.
std::string scanBytes(const std::string& jpeg, int n) {
  std::size_t at = 0;
  for (int i = 0; i <= n; ++i) {
    at = jpeg.find("\xff\xda", i == 0 ? 0 : at + 2);
    if (at == std::string::npos) return {};
  }
  std::size_t end = at + 2;
  while (end + 1 < jpeg.size()) {
    const auto next = static_cast<unsigned char>(jpeg[end + 1]);
    if (static_cast<unsigned char>(jpeg[end]) == 0xff && next != 0x00 && (next < 0xd0 || next > 0xd7)) break;
    ++end;
  }
  return jpeg.substr(at, end - at);
}

bool writeJpeg(cairo_surface_t* argb, const std::string& path, bool slowProgressive = false) {
  const int w = cairo_image_surface_get_width(argb), h = cairo_image_surface_get_height(argb);
  std::vector<unsigned char> rgb = rgbOverWhite(argb);
  jpeg_compress_struct c{};
  jpeg_error_mgr err{};
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&c, &buffer, &size);
  c.image_width = static_cast<JDIMENSION>(w);
  c.image_height = static_cast<JDIMENSION>(h);
  c.input_components = 3;
  c.in_color_space = JCS_RGB;
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, 90, TRUE);
  std::vector<jpeg_scan_info> scans;
  if (slowProgressive) {
    scans = refinableScans();
    c.scan_info = scans.data();
    c.num_scans = static_cast<int>(scans.size());
  }
  jpeg_start_compress(&c, TRUE);
  while (c.next_scanline < c.image_height) {
    JSAMPROW row = &rgb[static_cast<std::size_t>(c.next_scanline) * w * 3];
    jpeg_write_scanlines(&c, &row, 1);
  }
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  std::string jpeg(reinterpret_cast<const char*>(buffer), size);
  std::free(buffer);
  if (slowProgressive) {
    // 497 scans in all, three under the decoders' usual scan limit.
    const std::string again = scanBytes(jpeg, 2);
    if (again.empty()) return false;
    std::string copies;
    for (int i = 0; i < 492; ++i) copies += again;
    jpeg.insert(jpeg.find(again) + again.size(), copies);
  }
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(jpeg.data(), 1, jpeg.size(), f) == jpeg.size();
  return std::fclose(f) == 0 && ok;
}

// The drawing at `side` x `side` pixels (0: its own size), or null with the reason told.
cairo_surface_t* draw(const std::string& svg, int side = 0) {
  GError* err = nullptr;
  RsvgHandle* handle = rsvg_handle_new_from_file(svg.c_str(), &err);
  if (!handle) {
    std::fprintf(stderr, "%s: %s\n", svg.c_str(), err ? err->message : "cannot read");
    if (err) g_error_free(err);
    return nullptr;
  }
  double w = 0, h = 0;
  rsvg_handle_get_intrinsic_size_in_pixels(handle, &w, &h);
  if (side > 0) w = h = side;
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(w), static_cast<int>(h));
  cairo_t* cr = cairo_create(s);
  RsvgRectangle viewport{0, 0, w, h};
  bool ok = rsvg_handle_render_document(handle, cr, &viewport, &err);
  cairo_destroy(cr);
  if (!ok) {
    std::fprintf(stderr, "%s: %s\n", svg.c_str(), err ? err->message : "cannot render");
    cairo_surface_destroy(s);
    s = nullptr;
  }
  if (err) g_error_free(err);
  g_object_unref(handle);
  return s;
}

bool render(const std::string& svg, const std::string& outDir) {
  cairo_surface_t* s = draw(svg);
  if (!s) return false;
  std::string stem = std::filesystem::path(svg).stem().string();
  bool ok = cairo_surface_write_to_png(s, (outDir + "/" + stem + ".png").c_str()) == CAIRO_STATUS_SUCCESS;
  if (ok && stem.rfind("banner_", 0) != 0) ok = writeJpeg(s, outDir + "/" + stem + ".jpg");
  if (!ok) std::fprintf(stderr, "%s: cannot write its pictures\n", svg.c_str());
  cairo_surface_destroy(s);
  return ok;
}

bool renderHostile(const std::string& svg, const std::string& outDir) {
  cairo_surface_t* s = draw(svg, kHugeSide);
  if (!s) return false;
  bool ok = cairo_surface_write_to_png(s, (outDir + "/huge.png").c_str()) == CAIRO_STATUS_SUCCESS &&
            writeJpeg(s, outDir + "/huge.jpg");
  // The slow one is the icon's sky blue alone: one colour, as its repeated scan needs.
  cairo_t* cr = cairo_create(s);
  cairo_set_source_rgb(cr, 0x6e / 255.0, 0xc6 / 255.0, 1.0);
  cairo_paint(cr);
  cairo_destroy(cr);
  ok = ok && writeJpeg(s, outDir + "/scans.jpg", true);
  if (!ok) std::fprintf(stderr, "%s: cannot write the pictures of the fault modes\n", svg.c_str());
  cairo_surface_destroy(s);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  const bool hostile = argc > 1 && std::string(argv[1]) == "--hostile";
  const int first = hostile ? 2 : 1;
  if (argc < first + 2) {
    std::fprintf(stderr,
                 "usage: carwash_promo_art OUT_DIR FILE.svg...\n       carwash_promo_art --hostile OUT_DIR ICON.svg\n");
    return 2;
  }
  const std::string out = argv[first];
  std::filesystem::create_directories(out);
  if (hostile) return renderHostile(argv[first + 1], out) ? 0 : 1;
  bool ok = true;
  for (int i = first + 1; i < argc; ++i) ok = render(argv[i], out) && ok;
  return ok ? 0 : 1;
}
