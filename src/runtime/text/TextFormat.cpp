/*
 * Reads alignment and colour names from text and converts between partial and complete character
 * formats. Both parsers lower-case their input first, but unknown input ends differently: an
 * alignment falls back to Left, a colour gives nullopt. Partial formats are laid over complete
 * ones on a copy, so the base format never changes.
 */
#include "runtime/text/TextFormat.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace runtime {

namespace {
std::string lower(std::string s) {
  // Going through unsigned char matters: std::tolower is undefined for negative values, which
  // bytes of non-ASCII text can be where char is signed.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}
template <class T>
void take(std::optional<T>& into, const std::optional<T>& from) {
  if (from) into = from;
}
}  // namespace

TextAlign parseTextAlign(const std::string& name) {
  const std::string n = lower(name);
  if (n == "center" || n == "centre" || n == "middle") return TextAlign::Center;
  if (n == "right") return TextAlign::Right;
  if (n == "justify") return TextAlign::Justify;
  return TextAlign::Left;
}

// Each name returned reads back through parseTextAlign as the same value.
const char* textAlignName(TextAlign a) {
  switch (a) {
    case TextAlign::Center:
      return "center";
    case TextAlign::Right:
      return "right";
    case TextAlign::Justify:
      return "justify";
    case TextAlign::Left:
      break;
  }
  return "left";
}

ResolvedFormat ResolvedFormat::with(const TextFormat& f) const {
  ResolvedFormat r = *this;
  if (f.font) r.font = *f.font;
  if (f.size) r.size = *f.size;
  // Bits above the low 24 are dropped, so 0xFF112233 is stored as 0x112233.
  if (f.color) r.color = *f.color & 0xFFFFFFu;
  if (f.bold) r.bold = *f.bold;
  if (f.italic) r.italic = *f.italic;
  if (f.underline) r.underline = *f.underline;
  if (f.align) r.align = *f.align;
  if (f.leading) r.leading = *f.leading;
  // The test is for presence, not content: an empty string that is set replaces the url and so
  // removes the link.
  if (f.url) r.url = *f.url;
  return r;
}

// Every optional comes out set, so applying the result with with() overwrites all fields of the
// target.
TextFormat ResolvedFormat::toFormat() const {
  TextFormat f;
  f.font = font;
  f.size = size;
  f.color = color;
  f.bold = bold;
  f.italic = italic;
  f.underline = underline;
  f.align = align;
  f.leading = leading;
  f.url = url;
  return f;
}

std::optional<std::uint32_t> parseColor(const std::string& text) {
  std::string t = lower(text);
  // Blanks go everywhere, not just at the ends: "# FF 00 00" reads like "#ff0000".
  t.erase(std::remove_if(t.begin(), t.end(), [](unsigned char c) { return std::isspace(c); }), t.end());
  static const std::pair<const char*, std::uint32_t> names[] = {
      {"black", 0x000000},  {"white", 0xFFFFFF},   {"red", 0xFF0000},    {"green", 0x008000},  {"lime", 0x00FF00},
      {"blue", 0x0000FF},   {"yellow", 0xFFFF00},  {"orange", 0xFFA500}, {"gray", 0x808080},   {"grey", 0x808080},
      {"silver", 0xC0C0C0}, {"navy", 0x000080},    {"purple", 0x800080}, {"maroon", 0x800000}, {"teal", 0x008080},
      {"aqua", 0x00FFFF},   {"fuchsia", 0xFF00FF}, {"olive", 0x808000}};
  for (const auto& [name, value] : names)
    if (t == name) return value;
  std::string hex;
  if (!t.empty() && t[0] == '#') hex = t.substr(1);
  else if (t.size() > 2 && t[0] == '0' && t[1] == 'x') hex = t.substr(2);
  else if (t.size() == 6) hex = t;
  if (hex.empty() || hex.size() > 8 ||
      !std::all_of(hex.begin(), hex.end(), [](unsigned char c) { return std::isxdigit(c); }))
    return std::nullopt;
  // Each short digit is doubled: "#f80" becomes "ff8800". Without a prefix, three digits never get
  // here, as hex stays empty.
  if (hex.size() == 3) hex = std::string{hex[0], hex[0], hex[1], hex[1], hex[2], hex[2]};
  if (hex.size() != 6) return std::nullopt;
  return static_cast<std::uint32_t>(std::strtoul(hex.c_str(), nullptr, 16));
}

}  // namespace runtime
