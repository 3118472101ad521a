#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace runtime {

enum class TextAlign { Left, Center, Right, Justify };

// "left", "center", "right", "justify" (any case); anything else gives Left.
TextAlign parseTextAlign(const std::string& name);
const char* textAlignName(TextAlign a);

// The character format of a field: a field left empty means "keep
// what is there" in setTextFormat and "mixed" in getTextFormat. Sizes are in local units
// (pixels at scale 1); colours are 0xRRGGBB.
struct TextFormat {
  std::optional<std::string> font;
  std::optional<double> size;
  std::optional<std::uint32_t> color;
  std::optional<bool> bold;
  std::optional<bool> italic;
  std::optional<bool> underline;
  std::optional<TextAlign> align;  // paragraph property: a paragraph takes its first character's
  std::optional<double> leading;   // extra space between lines
  std::optional<std::string> url;  // link target; empty string: no link

  friend bool operator==(const TextFormat&, const TextFormat&) = default;
};

// A format with every field set: what one character is drawn with.
struct ResolvedFormat {
  std::string font;  // the requested face; the font stack of Fonts.h supplies fallbacks
  double size = 12;
  std::uint32_t color = 0x000000;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  TextAlign align = TextAlign::Left;
  double leading = 0;
  std::string url;

  ResolvedFormat with(const TextFormat& f) const;
  TextFormat toFormat() const;
  friend bool operator==(const ResolvedFormat&, const ResolvedFormat&) = default;
};

// "#RRGGBB", "#RGB", "0xRRGGBB" or a few colour names; nullopt when unreadable.
std::optional<std::uint32_t> parseColor(const std::string& text);

}  // namespace runtime
