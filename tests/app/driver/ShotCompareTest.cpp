// Comparing a picture with its reference: per-channel tolerance, alpha included, opaque
// and transparent formats alike; references of another size or no PNG are refused
// before decoding.
#include "app/driver/ShotCompare.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

namespace {

using app::driver::compareShots;

// Makes a picture of one colour, which the caller must destroy. The pixel is written as a whole
// 32-bit word, so the format must use four bytes per pixel; rows are stepped by the stride because
// cairo decides their length.
cairo_surface_t* filled(cairo_format_t format, int w, int h, std::uint32_t pixel) {
  cairo_surface_t* s = cairo_image_surface_create(format, w, h);
  unsigned char* data = cairo_image_surface_get_data(s);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) std::memcpy(data + y * cairo_image_surface_get_stride(s) + 4 * x, &pixel, 4);
  cairo_surface_mark_dirty(s);
  return s;
}

// Direct writes need the flush before them and mark_dirty after them, or cairo may work with stale
// contents.
void set(cairo_surface_t* s, int x, int y, std::uint32_t pixel) {
  cairo_surface_flush(s);
  std::memcpy(cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s) + 4 * x, &pixel, 4);
  cairo_surface_mark_dirty(s);
}

// A channel counts as differing only when it is off by more than the tolerance: 0x88 against 0x80
// is 8 and passes at 8, 0x89 is 9 and does not. largest reports the greatest gap even when it is
// tolerated, hence 8 in the second row.
TEST(ShotCompare, CountsPixelsWithAChannelBeyondTheTolerance) {
  struct Case {
    const char* what;
    std::uint32_t changed;  // one pixel of a 0xFF808080 picture
    int tolerance;
    long differing;
    int largest;
  } cases[] = {
      {"unchanged", 0xFF808080, 0, 0, 0},
      {"red off by the tolerance", 0xFF888080, 8, 0, 8},
      {"red off by one more", 0xFF898080, 8, 1, 9},
      {"blue only", 0xFF808070, 8, 1, 16},
      {"alpha", 0xC0808080, 8, 1, 63},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    cairo_surface_t* reference = filled(CAIRO_FORMAT_ARGB32, 4, 3, 0xFF808080);
    cairo_surface_t* actual = filled(CAIRO_FORMAT_ARGB32, 4, 3, 0xFF808080);
    set(actual, 2, 1, c.changed);
    auto r = compareShots(actual, reference, c.tolerance);
    EXPECT_TRUE(r.sameSize);
    EXPECT_EQ(r.differing, c.differing);
    EXPECT_EQ(r.largest, c.largest);
    cairo_surface_t* diff = app::driver::differenceImage(actual, reference, c.tolerance);
    std::uint32_t marked;
    // The changed pixel is at (2, 1): one stride down and 2 * 4 = 8 bytes in.
    std::memcpy(&marked, cairo_image_surface_get_data(diff) + cairo_image_surface_get_stride(diff) + 8, 4);
    // Both sides are truth values: the pixel must be pure red of at least 128 exactly when it was
    // counted as differing, and must not look so when it was tolerated.
    EXPECT_EQ((marked & 0xFFFF) == 0 && (marked >> 16 & 0xFF) >= 128, c.differing == 1) << std::hex << marked;
    cairo_surface_destroy(diff);
    cairo_surface_destroy(actual);
    cairo_surface_destroy(reference);
  }
}

TEST(ShotCompare, OpaqueAndTransparentFormatsCompareByTheirColours) {
  cairo_surface_t* opaque = filled(CAIRO_FORMAT_RGB24, 2, 2, 0x00336699);  // its top byte is padding
  cairo_surface_t* argb = filled(CAIRO_FORMAT_ARGB32, 2, 2, 0xFF336699);
  EXPECT_EQ(compareShots(opaque, argb, 0).differing, 0);
  cairo_surface_t* wide = filled(CAIRO_FORMAT_ARGB32, 3, 2, 0xFF336699);
  // No channel can be off by more than 255, so at this tolerance only the size is left to tell the
  // pictures apart.
  EXPECT_FALSE(compareShots(wide, argb, 255).sameSize);
  for (auto* s : {opaque, argb, wide}) cairo_surface_destroy(s);
}

TEST(ShotCompare, AReferenceOfAnotherSizeOrNoPngIsRefused) {
  const auto dir = std::filesystem::path(::testing::TempDir()) / "shot-compare";
  std::filesystem::create_directories(dir);
  cairo_surface_t* s = filled(CAIRO_FORMAT_ARGB32, 5, 4, 0xFF102030);
  ASSERT_EQ(cairo_surface_write_to_png(s, (dir / "ref.png").c_str()), CAIRO_STATUS_SUCCESS);
  cairo_surface_destroy(s);
  // The temporary stream closes at the end of the statement, so the text is on disk before it is
  // read below.
  std::ofstream(dir / "text.png") << "not a picture";
  std::string reason;
  cairo_surface_t* good = app::driver::readReference((dir / "ref.png").string(), 5, 4, reason);
  ASSERT_TRUE(good) << reason;
  cairo_surface_destroy(good);
  // The file is fine but the caller asks for 6x4; the message names the file's own size first.
  EXPECT_FALSE(app::driver::readReference((dir / "ref.png").string(), 6, 4, reason));
  EXPECT_NE(reason.find("is 5x4, the stage's picture 6x4"), std::string::npos) << reason;
  EXPECT_FALSE(app::driver::readReference((dir / "text.png").string(), 5, 4, reason));
  EXPECT_NE(reason.find("is no PNG"), std::string::npos) << reason;
  EXPECT_FALSE(app::driver::readReference((dir / "none.png").string(), 5, 4, reason));
  EXPECT_NE(reason.find("no reference"), std::string::npos) << reason;
  std::filesystem::remove_all(dir);
}

}  // namespace
