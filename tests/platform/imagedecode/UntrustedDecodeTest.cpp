// Images from outside: real files of each format decode; crafted ones (palette indexes
// past the palette, frames outside the picture, sizes over the limits, cut files) fail
// or decode without touching memory they should not; a decode past its deadline stops.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>
#include <vector>

#include "platform/imagedecode/UntrustedDecode.h"

namespace {

using namespace platform;

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string promoImage(const std::string& name) {
  return readFile(std::string(CARWASH_BUILD_DIR) + "/promo-images/" + name);
}

// A GIF built by hand: a screen of sw x sh with a global palette of `colors` entries
// (a power of two), one frame at (left, top) of fw x fh whose pixels are `index(x, y)`,
// written as uncompressed 9-bit LZW codes (a clear code every 254 pixels).
std::string gif(int sw, int sh, int colors, int left, int top, int fw, int fh, int (*index)(int, int),
                int transparent = -1, bool interlaced = false) {
  auto le16 = [](int v) { return std::string{static_cast<char>(v & 255), static_cast<char>((v >> 8) & 255)}; };
  int bits = 0;
  while ((2 << bits) < colors) ++bits;
  std::string out = "GIF89a" + le16(sw) + le16(sh) + std::string{static_cast<char>(0x80 | bits), 0, 0};
  for (int i = 0; i < (2 << bits); ++i) out += std::string{static_cast<char>(i * 40), static_cast<char>(255 - i), 0};
  if (transparent >= 0) out += std::string("\x21\xf9\x04\x01\0\0", 6) + static_cast<char>(transparent) + '\0';
  out += ',' + le16(left) + le16(top) + le16(fw) + le16(fh) + (interlaced ? '\x40' : '\0');
  out += '\x08';  // LZW minimum code size
  std::string data;
  std::uint32_t acc = 0;
  int nbits = 0;
  auto code = [&](int c) {
    acc |= static_cast<std::uint32_t>(c) << nbits;
    nbits += 9;
    while (nbits >= 8) {
      data += static_cast<char>(acc & 255);
      acc >>= 8;
      nbits -= 8;
    }
  };
  code(256);
  // Rows go out in their stored order: top to bottom, or the four interlace passes.
  std::vector<int> rows;
  if (interlaced) {
    for (auto [start, step] : {std::pair{0, 8}, {4, 8}, {2, 4}, {1, 2}})
      for (int y = start; y < fh; y += step) rows.push_back(y);
  } else {
    for (int y = 0; y < fh; ++y) rows.push_back(y);
  }
  int run = 0;
  for (int y : rows)
    for (int x = 0; x < fw; ++x) {
      code(index(x, y));
      if (++run == 254) {
        code(256);
        run = 0;
      }
    }
  code(257);
  if (nbits) data += static_cast<char>(acc & 255);
  for (std::size_t i = 0; i < data.size(); i += 255) {
    std::string block = data.substr(i, 255);
    out += static_cast<char>(block.size()) + block;
  }
  return out + '\0' + ';';
}

// A PNG of w x h: a tile of one colour with rounded corners on a transparent ground.
std::string tile(int w, int h) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cairo_t* cr = cairo_create(s);
  const double r = std::min(w, h) / 5.0;
  cairo_new_sub_path(cr);
  cairo_arc(cr, w - r, r, r, -M_PI / 2, 0);
  cairo_arc(cr, w - r, h - r, r, 0, M_PI / 2);
  cairo_arc(cr, r, h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, r, r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
  cairo_set_source_rgb(cr, 0x33 / 255.0, 0x66 / 255.0, 0xcc / 255.0);
  cairo_fill(cr);
  cairo_destroy(cr);
  std::string png;
  cairo_surface_write_to_png_stream(
      s,
      [](void* out, const unsigned char* data, unsigned int n) {
        static_cast<std::string*>(out)->append(reinterpret_cast<const char*>(data), n);
        return CAIRO_STATUS_SUCCESS;
      },
      &png);
  cairo_surface_destroy(s);
  return png;
}

std::uint32_t at(const DecodedPixels& p, int x, int y) { return p.argb[static_cast<std::size_t>(y) * p.width + x]; }

TEST(UntrustedDecode, TheServersPngAndJpegIconsAndAHandMadeGifDecode) {
  DecodedPixels png = decodeUntrusted(promoImage("dino_dig.png"), {});
  ASSERT_TRUE(png.ok()) << png.error;
  EXPECT_EQ(png.width, 256);
  EXPECT_EQ(png.height, 256);
  EXPECT_EQ(at(png, 0, 0) >> 24, 0u) << "the icon's rounded corner is transparent";
  EXPECT_EQ(at(png, 128, 128) >> 24, 255u);

  DecodedPixels jpeg = decodeUntrusted(promoImage("dino_dig.jpg"), {});
  ASSERT_TRUE(jpeg.ok()) << jpeg.error;
  EXPECT_EQ(jpeg.width, 256);
  EXPECT_GE(at(jpeg, 0, 0) & 0xFF, 0xF0u) << "flattened on white";
  EXPECT_EQ(at(jpeg, 0, 0) >> 24, 255u);

  DecodedPixels g = decodeUntrusted(gif(
                                        3, 2, 4, 0, 0, 3, 2, [](int x, int y) { return x + y; }, 0),
                                    {});
  ASSERT_TRUE(g.ok()) << g.error;
  EXPECT_EQ(at(g, 0, 0), 0u) << "transparent index";
  EXPECT_EQ(at(g, 1, 0), 0xFF28FE00u);
  EXPECT_EQ(at(g, 2, 1), 0xFF78FC00u);
}

// The fuzz seeds are real files of each kind the decoders meet (progressive and grey
// JPEG, interlaced GIF with a transparent colour, a local palette): each decodes.
TEST(UntrustedDecode, EveryFuzzSeedDecodes) {
  int seen = 0;
  for (const char* kind : {"png_decode", "jpeg_decode", "gif_decode"}) {
    auto dir = std::filesystem::path(CARWASH_TEST_DATA) / ".." / ".." / "fuzz" / "corpus" / kind;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
      DecodedPixels p = decodeUntrusted(readFile(entry.path().string()), {});
      EXPECT_TRUE(p.ok()) << entry.path() << ": " << p.error;
      ++seen;
    }
  }
  EXPECT_GE(seen, 8);
}

TEST(UntrustedDecode, CraftedGifsStayInsideTheirPictureAndPalette) {
  // Pixels that name colour 200 of a 2-colour palette are left transparent.
  DecodedPixels past = decodeGif(gif(4, 1, 2, 0, 0, 4, 1, [](int x, int) { return x % 2 ? 200 : 1; }), {});
  ASSERT_TRUE(past.ok()) << past.error;
  EXPECT_EQ(at(past, 0, 0), 0xFF28FE00u);
  EXPECT_EQ(at(past, 1, 0), 0u);

  // A frame that reaches past the screen is cut at its edge.
  DecodedPixels outside = decodeGif(gif(4, 4, 2, 2, 2, 300, 300, [](int, int) { return 1; }), {});
  ASSERT_TRUE(outside.ok()) << outside.error;
  EXPECT_EQ(outside.width, 4);
  EXPECT_EQ(at(outside, 1, 1), 0u);
  EXPECT_EQ(at(outside, 3, 3), 0xFF28FE00u);

  // Interlaced rows land in their places.
  DecodedPixels interlaced = decodeGif(gif(
                                           1, 11, 16, 0, 0, 1, 11, [](int, int y) { return y; }, -1, true),
                                       {});
  ASSERT_TRUE(interlaced.ok()) << interlaced.error;
  for (int y = 0; y < 11; ++y) EXPECT_EQ((at(interlaced, 0, y) >> 16) & 255, static_cast<unsigned>(y * 40) & 255) << y;

  // An empty screen takes the frame's size.
  DecodedPixels noScreen = decodeGif(gif(0, 0, 2, 5, 5, 2, 3, [](int, int) { return 1; }), {});
  ASSERT_TRUE(noScreen.ok()) << noScreen.error;
  EXPECT_EQ(noScreen.width, 2);
  EXPECT_EQ(noScreen.height, 3);
}

TEST(UntrustedDecode, OversizedDamagedAndUnknownBytesFail) {
  auto be32 = [](std::uint32_t v) {
    return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
                       static_cast<char>(v)};
  };
  std::string png = promoImage("dino_dig.png");
  std::string jpeg = promoImage("dino_dig.jpg");
  std::string hugePng = std::string("\x89PNG\r\n\x1a\n", 8) + be32(13) + "IHDR" + be32(60000) + be32(60000) +
                        std::string("\x08\x06\0\0\0", 5) + be32(0);
  std::string hugeJpeg = jpeg;
  std::size_t sof = hugeJpeg.find("\xff\xc0");
  ASSERT_NE(sof, std::string::npos);
  hugeJpeg[sof + 5] = hugeJpeg[sof + 7] = '\x30';  // 12288 x 12288
  hugeJpeg[sof + 6] = hugeJpeg[sof + 8] = '\0';
  std::string flippedPng = png;
  for (std::size_t i = 100; i < flippedPng.size(); i += 7) flippedPng[i] = static_cast<char>(~flippedPng[i]);
  DecodeLimits small;
  small.maxWidth = small.maxHeight = 100;
  struct Case {
    const char* what;
    std::string bytes;
    DecodeLimits limits;
    const char* errorPart;
  } cases[] = {
      {"png too large for the limits", png, small, "256x256 pixels is over the size limit"},
      {"png claiming 60000 x 60000", hugePng, {}, "over the size limit"},
      {"png cut short", png.substr(0, png.size() / 2), {}, "PNG"},
      {"png with damaged data", flippedPng, {}, "PNG"},
      {"jpeg claiming 12288 x 12288", hugeJpeg, {}, "over the size limit"},
      {"jpeg of the header alone", jpeg.substr(0, 200), {}, "JPEG"},
      {"gif with a 65535 x 65535 screen",
       gif(65535, 65535, 2, 0, 0, 1, 1, [](int, int) { return 0; }),
       {},
       "over the size limit"},
      {"gif cut in its pixels", gif(64, 64, 2, 0, 0, 64, 64, [](int, int) { return 1; }).substr(0, 300), {}, "GIF"},
      {"gif without a frame", std::string("GIF89a\x01\0\x01\0\0\0\0;", 14), {}, "GIF"},
      {"bmp", std::string("BM\x36\0\0\0\0\0", 8), {}, "not a PNG, JPEG or GIF"},
      {"nothing", "", {}, "not a PNG, JPEG or GIF"},
  };
  for (const Case& c : cases) {
    DecodedPixels p = decodeUntrusted(c.bytes, c.limits);
    EXPECT_FALSE(p.ok()) << c.what;
    EXPECT_TRUE(p.argb.empty()) << c.what;
    EXPECT_NE(p.error.find(c.errorPart), std::string::npos) << c.what << ": " << p.error;
  }
}

// A picture larger than wanted never stands at its own size: it comes out fitted, each
// pixel the average of the area it covers (premultiplied, so a half-transparent edge
// keeps its colour).
TEST(UntrustedDecode, APictureLargerThanWantedComesOutFittedWithItsAreasAveraged) {
  const auto halves = [](int x, int) { return x < 4 ? 0 : 1; };
  struct Case {
    const char* what;
    std::string bytes;
    int fitW, fitH;
    int w, h;
    std::vector<std::uint32_t> firstRow;  // empty: not checked
  } cases[] = {
      {"png of 1000 x 600", tile(1000, 600), 280, 280, 280, 168, {}},
      {"jpeg of 4096 x 4096", promoImage("huge.jpg"), 140, 100, 100, 100, {}},
      {"jpeg within the fit", promoImage("dino_dig.jpg"), 1000, 1000, 256, 256, {}},
      {"gif of two halves", gif(8, 4, 2, 0, 0, 8, 4, halves), 2, 2, 2, 1, {0xFF00FF00u, 0xFF28FE00u}},
      {"the same interlaced", gif(8, 4, 2, 0, 0, 8, 4, halves, -1, true), 2, 2, 2, 1, {0xFF00FF00u, 0xFF28FE00u}},
      {"a frame below the screen's top", gif(8, 8, 2, 0, 4, 8, 4, halves), 2, 2, 2, 2, {0u, 0u}},
      {"half transparent",
       gif(
           2, 1, 2, 0, 0, 2, 1, [](int x, int) { return x; }, 1),
       1,
       1,
       1,
       1,
       {0x80008000u}},
  };
  for (const Case& c : cases) {
    DecodeLimits limits;
    limits.fitWidth = c.fitW;
    limits.fitHeight = c.fitH;
    DecodedPixels p = decodeUntrusted(c.bytes, limits);
    ASSERT_TRUE(p.ok()) << c.what << ": " << p.error;
    EXPECT_EQ(p.width, c.w) << c.what;
    EXPECT_EQ(p.height, c.h) << c.what;
    EXPECT_EQ(p.argb.size(), static_cast<std::size_t>(c.w) * c.h) << c.what;
    for (std::size_t x = 0; x < c.firstRow.size(); ++x)
      EXPECT_EQ(at(p, static_cast<int>(x), 0), c.firstRow[x]) << c.what << " at " << x;
  }
  // The rounded tile: a transparent corner, an opaque middle of its colour.
  DecodeLimits fit;
  fit.fitWidth = fit.fitHeight = 100;
  DecodedPixels small = decodeUntrusted(tile(1000, 1000), fit);
  EXPECT_EQ(at(small, 0, 0), 0u);
  EXPECT_EQ(at(small, 50, 50), 0xFF3366CCu);
}

// A progressive JPEG within every size limit can still take seconds (a scan repeated
// hundreds of times, each walking every coefficient): it is abandoned at its deadline,
// refused past 500 scans, and refused when its coefficients would pass the working memory.
TEST(UntrustedDecode, ASlowProgressiveJpegIsAbandonedAtItsDeadline) {
  const std::string scans = promoImage("scans.jpg");
  ASSERT_FALSE(scans.empty());
  DecodeLimits soon;
  soon.fitWidth = soon.fitHeight = 140;
  soon.deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(100);
  const auto started = std::chrono::steady_clock::now();
  DecodedPixels late = decodeUntrusted(scans, soon);
  EXPECT_FALSE(late.ok());
  EXPECT_NE(late.error.find("time limit"), std::string::npos) << late.error;
  // Its whole decode takes seconds; abandoned, it ends soon after its deadline.
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(1500));

  // Ten more copies of a scan: past the scan limit (the picture made 64 x 64 in its
  // header, so that the scans before the limit are quick).
  const std::size_t second = scans.find("\xff\xda", scans.find("\xff\xda") + 2);
  const std::size_t third = scans.find("\xff\xda", second + 2), fourth = scans.find("\xff\xda", third + 2);
  std::string more = scans;
  for (int i = 0; i < 10; ++i) more.insert(fourth, scans.substr(third, fourth - third));
  const std::size_t sof = more.find("\xff\xc2");
  ASSERT_NE(sof, std::string::npos);
  more.replace(sof + 5, 4, std::string("\0\x40\0\x40", 4));
  DecodeLimits patient;
  patient.fitWidth = patient.fitHeight = 140;
  EXPECT_NE(decodeUntrusted(more, patient).error.find("more than 500 progressive scans"), std::string::npos);

  DecodeLimits tight;
  tight.maxWorkingBytes = 16u * 1024 * 1024;
  EXPECT_NE(decodeUntrusted(scans, tight).error.find("working memory"), std::string::npos);
  DecodeLimits tiny;
  tiny.maxWorkingBytes = 1000;  // an interlaced frame of 64 x 64 is gathered whole first
  const std::string interlaced = gif(
      64, 64, 2, 0, 0, 64, 64, [](int, int) { return 1; }, -1, true);
  EXPECT_NE(decodeUntrusted(interlaced, tiny).error.find("working memory"), std::string::npos);
}

TEST(UntrustedDecode, ADecodePastItsDeadlineOrCancelledStops) {
  std::string png = promoImage("banner_h.png");
  std::string g = gif(64, 64, 2, 0, 0, 64, 64, [](int, int) { return 1; });
  DecodeLimits late;
  late.deadline = std::chrono::steady_clock::now() - std::chrono::milliseconds(1);
  std::atomic<bool> cancelled{true};
  DecodeLimits cancel;
  cancel.cancel = &cancelled;
  for (const DecodeLimits& limits : {late, cancel}) {
    for (const std::string& bytes : {png, g}) {
      DecodedPixels p = decodeUntrusted(bytes, limits);
      EXPECT_FALSE(p.ok());
      EXPECT_NE(p.error.find("time limit"), std::string::npos) << p.error;
    }
  }
}

}  // namespace
