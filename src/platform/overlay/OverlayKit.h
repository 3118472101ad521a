#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "runtime/display/BitmapData.h"
#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/geom/Geom.h"
#include "runtime/text/TextField.h"
#include "runtime/text/TextFormat.h"

namespace platform::overlay {

// The drawing of the views other parties lay over the game, in the house's rounded
// look: navy outlines, bright fills, large buttons.
inline constexpr std::uint32_t kNavy = 0x2B3A67;
inline constexpr std::uint32_t kWhite = 0xFFFFFF;
inline constexpr std::uint32_t kGreen = 0x6FCF4F;
inline constexpr std::uint32_t kYellow = 0xFFD93B;
inline constexpr std::uint32_t kSteel = 0x9AA8B8;
inline constexpr std::uint32_t kCloud = 0xE8EEF5;

// The smallest size a label's text is fitted at.
inline constexpr int kSmallestSize = 12;

// A text that takes no presses, in a box, wrapped at its width; one that the box does not
// hold at `size` is made smaller until it does.
std::shared_ptr<runtime::TextField> label(const std::string& text, double size, double width, double height,
                                          std::uint32_t colour = kNavy, bool bold = true,
                                          runtime::TextAlign align = runtime::TextAlign::Center);
// A round button named `name` at (x, y) whose children take no presses.
std::shared_ptr<runtime::Sprite> roundButton(const std::string& name, double x, double y, double radius,
                                             std::uint32_t fill);
// Icons drawn into a button, centred on its origin.
void drawCross(runtime::Sprite& button, double size);
void drawBackArrow(runtime::Sprite& button, double size);
void drawDownArrow(runtime::Sprite& button, double size);
void drawTick(runtime::Sprite& button, double size);
// A navy cover over `r` of the given opacity that takes every press, so nothing under it
// reacts; the returned handle is the press listener's.
runtime::Connection cover(runtime::Sprite& s, const runtime::Rect& r, double alpha);
// A filled rounded rectangle with the outline.
void roundRect(runtime::Sprite& s, const runtime::Rect& r, double corner, std::uint32_t fill, double outline = 5);
// A picture scaled to fit inside `r` and centred there; with none, a bright drawing of
// a game tile of its own (sun, hills and a star).
void picture(runtime::Sprite& into, const runtime::BitmapDataPtr& bitmap, const runtime::Rect& r);
// A five-pointed star filled with `fill`.
void drawStar(runtime::Sprite& s, double cx, double cy, double radius, std::uint32_t fill);

}  // namespace platform::overlay
