/*
 * Builds the labels, buttons, icons and pictures that the overlay views are put together from. The
 * drawing functions add to what the given sprite's graphics already hold, so the order of calls is
 * the order of layers: roundButton first, then an icon on top. A line style stays set for the
 * shapes that follow, which is why the arrows first set one of NaN, meaning no line.
 */
#include "platform/overlay/OverlayKit.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "runtime/display/Bitmap.h"
#include "runtime/display/Graphics.h"
#include "runtime/display/Shape.h"
#include "runtime/text/TextFit.h"

namespace platform::overlay {

std::shared_ptr<runtime::TextField> label(const std::string& text, double size, double width, double height,
                                          std::uint32_t colour, bool bold, runtime::TextAlign align) {
  auto t = std::make_shared<runtime::TextField>();
  runtime::TextFormat f;
  f.size = size;
  f.bold = bold;
  f.color = colour;
  f.align = align;
  f.font = "Comfortaa";
  t->setDefaultTextFormat(f);
  t->setBoxSize(width, height);
  t->setMultiline(true);
  t->setWordWrap(true);
  t->setSelectable(false);
  t->setMouseEnabled(false);
  t->setText(text);
  // A text longer than its box holds at this size (a longer language) is fitted: the
  // size falls a point at a time, never below kSmallestSize.
  if (!text.empty() && (t->textHeight() > height || t->textWidth() > width)) {
    auto request = t->fitRequest(text, 1, static_cast<int>(size));
    // At size 40 this allows 40 - 12 + 1 = 29 passes, from 40 down to 12; a label asked for at 12
    // or less gets one.
    request.maxPasses = std::max(1, static_cast<int>(size) - kSmallestSize + 1);
    t->applyFit(runtime::fitText(request));
  }
  return t;
}

std::shared_ptr<runtime::Sprite> roundButton(const std::string& name, double x, double y, double radius,
                                             std::uint32_t fill) {
  auto b = std::make_shared<runtime::Sprite>();
  b->setName(name);
  b->setButtonMode(true);
  b->setMouseChildren(false);
  auto& g = b->graphics();
  g.lineStyle(5, kNavy);
  g.beginFill(fill);
  // Drawn around the button's own origin and moved by setX and setY, so an icon centred on (0, 0)
  // sits in the middle.
  g.drawCircle(0, 0, radius);
  g.endFill();
  b->setX(x);
  b->setY(y);
  return b;
}

void drawCross(runtime::Sprite& button, double size) {
  auto& g = button.graphics();
  const double s = size / 2;
  g.lineStyle(size / 3.2, kWhite);
  g.moveTo(-s, -s);
  g.lineTo(s, s);
  g.moveTo(s, -s);
  g.lineTo(-s, s);
}

void drawBackArrow(runtime::Sprite& button, double size) {
  auto& g = button.graphics();
  const double s = size / 2;
  g.lineStyle(std::nan(""));
  g.beginFill(kWhite);
  // Size 44 makes s 22: the tip at (-22, 0), the head's back edge at x 0 and a shaft reaching 8.8
  // to either side.
  g.moveTo(-s, 0);
  g.lineTo(0, -s);
  g.lineTo(0, -s / 2.5);
  g.lineTo(s, -s / 2.5);
  g.lineTo(s, s / 2.5);
  g.lineTo(0, s / 2.5);
  g.lineTo(0, s);
  g.lineTo(-s, 0);
  g.endFill();
}

void drawDownArrow(runtime::Sprite& button, double size) {
  auto& g = button.graphics();
  const double s = size / 2;
  g.lineStyle(std::nan(""));
  g.beginFill(kWhite);
  g.moveTo(-s / 2.5, -s);
  g.lineTo(s / 2.5, -s);
  g.lineTo(s / 2.5, 0);
  g.lineTo(s, 0);
  g.lineTo(0, s);
  g.lineTo(-s, 0);
  g.lineTo(-s / 2.5, 0);
  g.lineTo(-s / 2.5, -s);
  g.endFill();
}

void drawTick(runtime::Sprite& button, double size) {
  auto& g = button.graphics();
  const double s = size / 2;
  g.lineStyle(size / 4.5, kWhite);
  // An open stroke without a fill: size 40 runs (-16, 0), (-4, 12), (17, -12).
  g.moveTo(-s * 0.8, 0);
  g.lineTo(-s * 0.2, s * 0.6);
  g.lineTo(s * 0.85, -s * 0.6);
}

runtime::Connection cover(runtime::Sprite& s, const runtime::Rect& r, double alpha) {
  auto& g = s.graphics();
  g.beginFill(kNavy, alpha);
  g.drawRect(r.x, r.y, r.width, r.height);
  g.endFill();
  // A press on a child of s, such as a button, reaches the child first and is stopped here on its
  // way up.
  return s.on(runtime::MouseEvent::MOUSE_DOWN, [](runtime::Event& e) { e.stopPropagation(); });
}

void roundRect(runtime::Sprite& s, const runtime::Rect& r, double corner, std::uint32_t fill, double outline) {
  auto& g = s.graphics();
  if (outline > 0) g.lineStyle(outline, kNavy);
  else g.lineStyle(std::nan(""));
  g.beginFill(fill);
  g.drawRoundRect(r.x, r.y, r.width, r.height, corner, corner);
  g.endFill();
}

void drawStar(runtime::Sprite& s, double cx, double cy, double radius, std::uint32_t fill) {
  auto& g = s.graphics();
  g.lineStyle(5, kNavy);
  g.beginFill(fill);
  // Even steps are tips, odd ones the notches at 0.48 of the radius, 36 degrees apart from the
  // top; step 10 falls on step 0 again and closes the outline.
  for (int i = 0; i <= 10; ++i) {
    const double a = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
    const double r = i % 2 ? radius * 0.48 : radius;
    const double x = cx + r * std::cos(a), y = cy + r * std::sin(a);
    if (i == 0) g.moveTo(x, y);
    else g.lineTo(x, y);
  }
  g.endFill();
}

namespace {

// A bright tile of sky, sun, hills and a star, for a network with no picture to show.
void drawTile(runtime::Sprite& into, const runtime::Rect& r) {
  auto tile = std::make_shared<runtime::Sprite>();
  tile->setMouseEnabled(false);
  auto& g = tile->graphics();
  g.lineStyle(std::nan(""));
  g.beginFill(0x6EC6FF);
  g.drawRoundRect(r.x, r.y, r.width, r.height, 40, 40);
  g.endFill();
  g.beginFill(kYellow);
  g.drawCircle(r.x + r.width * 0.18, r.y + r.height * 0.28, r.height * 0.14);
  g.endFill();
  g.beginFill(kGreen);
  g.moveTo(r.x, r.y + r.height * 0.75);
  g.curveTo(r.x + r.width * 0.3, r.y + r.height * 0.45, r.x + r.width * 0.6, r.y + r.height * 0.72);
  g.curveTo(r.x + r.width * 0.85, r.y + r.height * 0.55, r.x + r.width, r.y + r.height * 0.7);
  g.lineTo(r.x + r.width, r.y + r.height - 20);
  // The lower corners turn within 20 units, half the 40 given to drawRoundRect above, so the hills
  // keep to the tile's rounding.
  g.curveTo(r.x + r.width, r.y + r.height, r.x + r.width - 20, r.y + r.height);
  g.lineTo(r.x + 20, r.y + r.height);
  g.curveTo(r.x, r.y + r.height, r.x, r.y + r.height - 20);
  g.endFill();
  drawStar(*tile, r.x + r.width * 0.62, r.y + r.height * 0.42, r.height * 0.26, 0xFF9F1C);
  into.addChild(tile);
}

}  // namespace

void picture(runtime::Sprite& into, const runtime::BitmapDataPtr& bitmap, const runtime::Rect& r) {
  // An empty bitmap is treated like none, as its size divides below.
  if (!bitmap || bitmap->width() <= 0 || bitmap->height() <= 0) {
    drawTile(into, r);
    return;
  }
  auto shown = std::make_shared<runtime::Bitmap>(bitmap, true);
  shown->setMouseEnabled(false);
  // The smaller ratio keeps the whole picture inside: 100 by 200 in a box of 340 by 240 gives 1.2,
  // shown 120 by 240 with 110 free on each side.
  const double scale = std::min(r.width / bitmap->width(), r.height / bitmap->height());
  shown->setScaleX(scale);
  shown->setScaleY(scale);
  shown->setX(r.x + (r.width - bitmap->width() * scale) / 2);
  shown->setY(r.y + (r.height - bitmap->height() * scale) / 2);
  into.addChild(shown);
}

}  // namespace platform::overlay
