/*
 * Reads a small subset of CSS into text formats, stored by selector. parseCSS strips comments,
 * cuts the text into rules and hands each selector with its declarations to setStyle, which
 * translates the properties into the fields of a TextFormat. Selectors are trimmed and put in
 * lower case both when stored and when looked up, so the two must stay in step. Unknown properties
 * are ignored.
 */
#include "runtime/text/StyleSheet.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace runtime {

namespace {
std::string trim(const std::string& s) {
  std::size_t b = 0, e = s.size();
  while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
  return s.substr(b, e - b);
}
std::string lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}
// "fontWeight" and "font-weight" both give "fontweight".
std::string propertyKey(const std::string& name) {
  std::string k;
  for (char c : lower(trim(name)))
    if (c != '-' && c != '_') k += c;
  return k;
}
// Takes off one pair of matching quotes after trimming; a value with a quote at one end alone
// keeps it.
std::string unquote(std::string v) {
  v = trim(v);
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) v = v.substr(1, v.size() - 2);
  return v;
}
}  // namespace

void StyleSheet::setStyle(const std::string& selector, const Properties& properties) {
  TextFormat f;
  // Properties arrive sorted by name, so when one is given in both spellings the later one wins:
  // "fontWeight" sorts after "font-weight" and overrides it.
  for (const auto& [name, rawValue] : properties) {
    const std::string key = propertyKey(name);
    const std::string value = unquote(rawValue);
    const std::string lv = lower(value);
    if (key == "color") {
      if (auto c = parseColor(value)) f.color = *c;
    } else if (key == "fontfamily") {
      // The first family of a list; the font stack adds the fallbacks.
      f.font = unquote(value.substr(0, value.find(',')));
    } else if (key == "fontsize") {
      // strtod stops at the unit, so "12px" gives 12; a word such as "large" gives 0 and leaves
      // the size unset.
      const double size = std::strtod(value.c_str(), nullptr);
      if (size > 0) f.size = size;
    } else if (key == "fontweight") {
      // Bold is set either way: "700" gives true, while "normal" reads as 0 and gives an explicit
      // false that can undo an inherited bold.
      f.bold = lv == "bold" || lv == "bolder" || std::strtol(lv.c_str(), nullptr, 10) >= 600;
    } else if (key == "fontstyle") {
      f.italic = lv == "italic" || lv == "oblique";
    } else if (key == "textdecoration") {
      f.underline = lv.find("underline") != std::string::npos;
    } else if (key == "textalign") {
      f.align = parseTextAlign(lv);
    } else if (key == "leading") {
      f.leading = std::strtod(value.c_str(), nullptr);
    }
  }
  // Replaces what the selector had before; fields from an earlier rule for it are not carried
  // over.
  m_styles[lower(trim(selector))] = f;
}

void StyleSheet::parseCSS(const std::string& css) {
  std::string text;
  // Comments out.
  for (std::size_t i = 0; i < css.size(); ++i) {
    if (css.compare(i, 2, "/*") == 0) {
      const std::size_t end = css.find("*/", i + 2);
      if (end == std::string::npos) break;
      // Leaves i on the closing slash, which the loop's own step then passes. A comment that never
      // closes drops the rest of the sheet.
      i = end + 1;
      continue;
    }
    text += css[i];
  }
  std::size_t pos = 0;
  while (true) {
    const std::size_t open = text.find('{', pos);
    if (open == std::string::npos) break;
    const std::size_t close = text.find('}', open);
    const std::string selectors = text.substr(pos, open - pos);
    // A rule without its closing brace takes everything up to the end as its body and is still
    // applied.
    const std::string body = text.substr(open + 1, (close == std::string::npos ? text.size() : close) - open - 1);
    Properties props;
    std::size_t p = 0;
    while (p < body.size()) {
      std::size_t semi = body.find(';', p);
      if (semi == std::string::npos) semi = body.size();
      const std::string decl = body.substr(p, semi - p);
      // Splits at the first colon, so later colons stay in the value; a piece without a colon is
      // skipped.
      if (const std::size_t colon = decl.find(':'); colon != std::string::npos)
        props[trim(decl.substr(0, colon))] = trim(decl.substr(colon + 1));
      p = semi + 1;
    }
    std::size_t s = 0;
    // With no comma left, comma becomes the size and s passes it, which ends the loop after the
    // last selector.
    while (s <= selectors.size()) {
      std::size_t comma = selectors.find(',', s);
      if (comma == std::string::npos) comma = selectors.size();
      const std::string sel = trim(selectors.substr(s, comma - s));
      if (!sel.empty()) setStyle(sel, props);
      s = comma + 1;
    }
    if (close == std::string::npos) break;
    pos = close + 1;
  }
}

bool StyleSheet::hasStyle(const std::string& selector) const { return m_styles.count(lower(trim(selector))) > 0; }

TextFormat StyleSheet::formatFor(const std::string& selector) const {
  // An unknown selector gives a format with no field set.
  auto it = m_styles.find(lower(trim(selector)));
  return it == m_styles.end() ? TextFormat{} : it->second;
}

}  // namespace runtime
