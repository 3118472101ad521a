// Image decoding: PNG/JPEG/GIF bytes into premultiplied bitmaps, header sizes read
// before decoding so oversized images are refused, PNG encoding, loading by address.
#include <cairo.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <optional>

#include "platform/image/ImageCodec.h"
#include "platform/image/ImageDecoder.h"
#include "platform/image/ImageHeader.h"
#include "platform/image/impl/ThreadedImageDecoder.h"
#include "platform/net/impl/CurlHttp.h"
#include "platform/support/LoopbackServer.h"
#include "runtime/core/EventLoop.h"

namespace {

using namespace platform;

// The tests build small images in memory, or byte strings that only claim to be images, and follow
// them through the header reader, the decoder and the loader. Real PNGs come from encoding a
// bitmap, so encoder and decoder are checked against each other, while forged headers show that
// size limits act before any pixel is decoded. The loading test joins the parts: bytes arrive over
// HTTP from a local server, are decoded on another thread, and come back through the event loop.
std::string pngOf(int w, int h, std::uint32_t argb) {
  runtime::BitmapData bmp(w, h, true, argb);
  std::string png;
  EXPECT_TRUE(encodePng(bmp, png));
  return png;
}

// PNG stores its numbers high byte first; 600, which is 0x258, becomes 00 00 02 58.
std::string be32(std::uint32_t v) {
  return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
}

// A PNG whose header claims a size; the rest is not a valid image.
std::string forgedPng(std::uint32_t w, std::uint32_t h) {
  // The 13 is the length of the header data: 4 bytes of width, 4 of height and 5 more. No checksum
  // or pixel data follows. Explicit lengths keep the NUL bytes in the literals.
  return std::string("\x89PNG\r\n\x1a\n", 8) + be32(13) + "IHDR" + be32(w) + be32(h) + std::string("\x08\x06\0\0\0", 5);
}

// The smallest GIF: one transparent pixel.
const std::string kGif1x1(
    "GIF89a\x01\0\x01\0\x80\0\0\0\0\0\xff\xff\xff!\xf9\x04\x01\0\0\0\0,\0\0\0\0\x01\0\x01\0\0\x02\x02"
    "D\x01\0;",
    43);

TEST(ImageDecode, PngBytesBecomeAPremultipliedBitmap) {
  runtime::BitmapData src(3, 2, true, 0x00000000);
  src.setPixel32(0, 0, 0xFFFF0000);
  src.setPixel32(2, 1, 0x800000FF);
  std::string png;
  ASSERT_TRUE(encodePng(src, png));
  ASSERT_EQ(png.compare(0, 4, "\x89PNG"), 0);

  DecodedImage img = decodeImage(png);
  ASSERT_TRUE(img.bitmap) << img.error;
  EXPECT_EQ(img.bitmap->width(), 3);
  EXPECT_EQ(img.bitmap->height(), 2);
  EXPECT_EQ(img.bitmap->getPixel32(0, 0), 0xFFFF0000u);
  EXPECT_EQ(img.bitmap->getPixel32(1, 0), 0u);
  std::uint32_t half = img.bitmap->getPixel32(2, 1);
  EXPECT_EQ(half >> 24, 0x80u);
  // Colour is stored multiplied by alpha and divided back on reading, so rounding may shift it
  // slightly.
  EXPECT_NEAR(static_cast<int>(half & 0xFF), 0xFF, 2);
  // The surface itself holds premultiplied words.
  cairo_surface_t* s = img.bitmap->surface();
  // Adding one stride moves to the second row, so row[2] is the pixel set at (2, 1). Its blue is
  // stored as 255 * 128 / 255 = 128, or 0x80.
  const auto* row =
      reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(s) + cairo_image_surface_get_stride(s));
  EXPECT_NEAR(static_cast<int>(row[2] & 0xFF), 0x80, 1);
}

TEST(ImageDecode, GifBytesDecode) {
  DecodedImage img = decodeImage(kGif1x1);
  ASSERT_TRUE(img.bitmap) << img.error;
  EXPECT_EQ(img.bitmap->width(), 1);
  EXPECT_EQ(img.bitmap->height(), 1);
}

TEST(ImageHeaderSize, SizesAreReadFromEachFormatsHeader) {
  // The second part is the frame header, which gives height before width: 01 2c is 300 and 02 58
  // is 600.
  std::string jpeg = std::string("\xff\xd8\xff\xe0\0\x10JFIF\0\x01\x01\0\0\x01\0\x01\0\0", 20) +
                     std::string("\xff\xc0\0\x11\x08\x01\x2c\x02\x58\x03", 10);
  std::string gifBigFrame = kGif1x1;
  // Bytes 32 and 33 are the frame's width, low byte first, so 0x1010 gives 4112. The larger frame
  // must show in the size, or a tiny screen could hide it from the limits.
  gifBigFrame[32] = '\x10';  // first frame 4112 wide although the screen is 1x1
  gifBigFrame[33] = '\x10';
  struct Case {
    const char* what;
    std::string bytes;
    std::optional<std::pair<int, int>> size;
  } cases[] = {
      {"png", pngOf(5, 7, 0xFF00FF00), std::pair{5, 7}},
      {"forged png", forgedPng(100000, 3), std::pair{100000, 3}},
      {"jpeg", jpeg, std::pair{600, 300}},
      {"gif", kGif1x1, std::pair{1, 1}},
      {"gif frame larger than screen", gifBigFrame, std::pair{4112, 1}},
      {"cut png", forgedPng(5, 5).substr(0, 20), std::nullopt},
      {"bmp", std::string("BM\x36\0\0\0", 6), std::nullopt},
      {"empty", "", std::nullopt},
      {"jpeg without frame", std::string("\xff\xd8\xff\xda\0\x02", 6), std::nullopt},
  };
  for (const Case& c : cases) {
    auto h = readImageHeader(c.bytes);
    // This must stop the test on a mismatch, since the size is dereferenced below.
    ASSERT_EQ(h.has_value(), c.size.has_value()) << c.what;
    if (h) {
      EXPECT_EQ(std::pair(h->width, h->height), *c.size) << c.what;
    }
  }
}

TEST(ImageDecode, OversizedOrUnknownImagesAreRefusedBeforeDecoding) {
  // There are no pixels behind this header, so an error about the size shows that the check came
  // first.
  DecodedImage huge = decodeImage(forgedPng(30000, 30000));
  EXPECT_FALSE(huge.bitmap);
  EXPECT_NE(huge.error.find("over the size limit"), std::string::npos) << huge.error;

  ImageLimits small;
  small.maxWidth = 4;
  DecodedImage wide = decodeImage(pngOf(5, 1, 0xFFFFFFFF), small);
  EXPECT_FALSE(wide.bitmap);
  EXPECT_NE(wide.error.find("5x1"), std::string::npos) << wide.error;

  EXPECT_FALSE(decodeImage("BM not an image").bitmap);
  // 4 x 4 is within the limits, so this one passes the size check and fails in the decoder, which
  // must still give a reason.
  DecodedImage broken = decodeImage(forgedPng(4, 4));
  EXPECT_FALSE(broken.bitmap);
  EXPECT_FALSE(broken.error.empty());
}

TEST(ImageLoad, AnImageAddressIsFetchedAndDecoded) {
  Use<Http> http{std::make_unique<CurlHttp>()};
  Use<ImageDecoder> images{std::make_unique<ThreadedImageDecoder>()};
  std::string png = pngOf(2, 2, 0xFF123456);
  platformtest::LoopbackServer server([&](const platformtest::HttpRequestSeen& r) {
    if (r.path == "/ico.png") return platformtest::HttpAnswer{200, png};
    return platformtest::HttpAnswer{404, ""};
  });
  std::optional<DecodedImage> good, missing;
  loadImage(server.url("/ico.png"), [&](const DecodedImage& d) { good = d; });
  loadImage(server.url("/none.png"), [&](const DecodedImage& d) { missing = d; });
  // Both answers need the pump to move the transfers and the drain to deliver callbacks. The loop
  // gives up after 5000 waits of 2 ms, about ten seconds.
  for (int i = 0; i < 5000 && !(good && missing); ++i) {
    Http::instance().pump();
    runtime::EventLoop::instance().drain();  // decoded images come back through it
    usleep(2000);
  }
  ASSERT_TRUE(good && missing);
  ASSERT_TRUE(good->bitmap) << good->error;
  EXPECT_EQ(good->bitmap->getPixel32(1, 1), 0xFF123456u);
  EXPECT_FALSE(missing->bitmap);
  // A failed fetch still calls back, with no bitmap and the HTTP status in the error.
  EXPECT_NE(missing->error.find("404"), std::string::npos);
}

}  // namespace
