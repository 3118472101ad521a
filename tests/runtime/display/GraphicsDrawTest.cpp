#include <gtest/gtest.h>

#include <cairo.h>

#include <cstring>

#include "runtime/display/Bitmap.h"
#include "runtime/display/DrawContext.h"
#include "runtime/display/Graphics.h"

using namespace runtime;

namespace {

// A 100x100 transparent canvas that nodes draw into at one device pixel per unit.
struct Canvas {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 100, 100);
  cairo_t* cr = cairo_create(surface);
  ~Canvas() {
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
  }
  std::uint32_t at(int x, int y) {
    cairo_surface_flush(surface);
    std::uint32_t p;
    std::memcpy(&p, cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface) + 4 * x, 4);
    return p;  // premultiplied ARGB
  }
};

TEST(GraphicsDraw, FillsLeaveTheEvenOddHoleAndStrokesOnTop) {
  Canvas c;
  Graphics g;
  g.beginFill(0xFF0000);
  g.drawCircle(50, 50, 40);
  g.drawCircle(50, 50, 20);
  g.endFill();
  g.lineStyle(4, 0x0000FF);
  g.moveTo(0, 95);
  g.lineTo(100, 95);
  DrawContext ctx(c.cr, 1);
  g.draw(ctx);
  EXPECT_EQ(c.at(15, 50), 0xFFFF0000u);  // on the band
  EXPECT_EQ(c.at(50, 50), 0u);           // the hole
  EXPECT_EQ(c.at(50, 95), 0xFF0000FFu);  // the line
  EXPECT_EQ(c.at(50, 99), 0u);
}

TEST(GraphicsDraw, LinearGradientRunsAcrossItsMatrix) {
  Canvas c;
  Graphics g;
  // The gradient square scaled to 100 units wide and centred on x = 50.
  Matrix m = Matrix::scaling(100 / 1638.4, 1).concat(Matrix::translation(50, 0));
  g.beginGradientFill(false, {{0x000000, 1, 0}, {0xFFFFFF, 1, 255}}, m);
  g.drawRect(0, 0, 100, 100);
  DrawContext ctx(c.cr, 1);
  g.draw(ctx);
  auto red = [&](int x) { return (c.at(x, 50) >> 16) & 0xFF; };
  EXPECT_LT(red(2), 16u);
  EXPECT_NEAR(static_cast<double>(red(50)), 128, 6);
  EXPECT_GT(red(97), 240u);
}

TEST(GraphicsDraw, BitmapDrawsItsPixels) {
  Canvas c;
  auto data = std::make_shared<BitmapData>(2, 2, false, 0xFF00FF00);
  Bitmap bmp(data);
  DrawContext ctx(c.cr, 1);
  bmp.drawContent(ctx);
  EXPECT_EQ(c.at(1, 1), 0xFF00FF00u);
  EXPECT_EQ(c.at(2, 2), 0u);
  EXPECT_EQ(data->getPixel32(0, 0), 0xFF00FF00u);
  data->setPixel32(0, 0, 0x00123456);  // an opaque image keeps its alpha
  EXPECT_EQ(data->getPixel32(0, 0), 0xFF123456u);
}

}  // namespace
