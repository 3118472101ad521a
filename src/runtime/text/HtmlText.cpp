/*
 * Converts between markup and formatted text in both directions. Reading normalizes the source,
 * lets libxml2 build a tree and walks it depth first; an element works on its own copy of its
 * parent's format, so a tag's effect ends with its subtree. The break after a block and condensed
 * white space are held as pending flags and written only once later content needs them. Writing
 * goes paragraph by paragraph and cuts the format runs at the paragraph ends.
 */
#include "runtime/text/HtmlText.h"

#include <libxml/HTMLparser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <sstream>

namespace runtime {

namespace {

// The value from xmlGetProp is an allocated copy that must be freed. A missing attribute and an
// empty one both come back as an empty string.
std::string attribute(xmlNode* node, const char* name) {
  xmlChar* v = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
  if (!v) return {};
  std::string s(reinterpret_cast<const char*>(v));
  xmlFree(v);
  return s;
}

std::string lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

const std::set<std::string>& skipped() {
  static const std::set<std::string> s{"script", "style", "head", "title", "noscript", "template", "iframe", "object"};
  return s;
}
const std::set<std::string>& blocks() {
  static const std::set<std::string> s{"p",          "div",     "li",     "ul",     "ol",        "h1",    "h2",
                                       "h3",         "h4",      "h5",     "h6",     "tr",        "table", "blockquote",
                                       "section",    "article", "header", "footer", "nav",       "main",  "aside",
                                       "dl",         "dt",      "dd",     "pre",    "address",   "form",  "fieldset",
                                       "textformat", "hr",      "center", "figure", "figcaption"};
  return s;
}

class Walker {
 public:
  Walker(const HtmlTextOptions& o, RichText& out) : m_opt(o), m_out(out) {}

  void walk(xmlNode* node, const ResolvedFormat& format) {
    // Comments, the doctype and other node types match neither branch and add nothing.
    for (xmlNode* n = node; n; n = n->next) {
      if (n->type == XML_TEXT_NODE || n->type == XML_CDATA_SECTION_NODE) {
        if (n->content) text(reinterpret_cast<const char*>(n->content), format);
      } else if (n->type == XML_ELEMENT_NODE) {
        element(n, format);
      }
    }
  }

 private:
  void element(xmlNode* n, ResolvedFormat f) {
    const std::string name = lower(reinterpret_cast<const char*>(n->name));
    if (skipped().count(name)) return;
    if (m_opt.styleSheet) {
      // Styles are applied first, the tag's and then each class in written order, so that the
      // tag's own effects below land on top of them.
      f = f.with(m_opt.styleSheet->formatFor(name));
      std::istringstream classes(attribute(n, "class"));
      for (std::string c; classes >> c;) f = f.with(m_opt.styleSheet->formatFor("." + c));
    }
    if (name == "b" || name == "strong") f.bold = true;
    else if (name == "i" || name == "em") f.italic = true;
    else if (name == "u" || name == "ins") f.underline = true;
    else if (name == "font") fontTag(n, f);
    else if (name == "a") {
      // An empty href leaves the link inherited from an enclosing element in place.
      if (std::string href = attribute(n, "href"); !href.empty()) f.url = href;
    } else if (name == "br") {
      lineBreak(f);
      return;
    } else if (name == "img") {
      return;
    } else if (name.size() == 2 && name[0] == 'h' && name[1] >= '1' && name[1] <= '6') {
      f.bold = true;
    }
    const bool block = blocks().count(name) > 0;
    if (block) {
      if (const std::string align = attribute(n, "align"); !align.empty()) f.align = parseTextAlign(align);
      // Has to run before the bullet is written, so that the bullet opens the new paragraph
      // instead of ending the previous one.
      startBlock(f);
      if (name == "li") emit("\u2022 ", f);
    }
    walk(n->children, f);
    // The break is only noted here, so the last block leaves no trailing line end:
    // "<p>a</p><p>b</p>" becomes "a\nb". Single-line fields never set it.
    if (block) m_pendingBreak = m_opt.multiline;
  }

  static void fontTag(xmlNode* n, ResolvedFormat& f) {
    if (auto c = parseColor(attribute(n, "color"))) f.color = *c;
    if (std::string face = attribute(n, "face"); !face.empty()) f.font = face.substr(0, face.find(','));
    const std::string size = attribute(n, "size");
    if (!size.empty()) {
      const double v = std::strtod(size.c_str(), nullptr);
      // A signed size is relative to the current one: at 12, "+2" gives 14. Results of zero or
      // less, such as "-20" at 12 or text that is not a number, keep the current size.
      const double s = (size[0] == '+' || size[0] == '-') ? f.size + v : v;
      if (s > 0) f.size = s;
    }
  }

  void lineBreak(const ResolvedFormat& f) {
    if (!m_opt.multiline) return;
    // The break owed by a finished block comes first, so "<p>a</p><br>b" keeps an empty line
    // between the two. White space waiting before the break is then dropped, so a condensed line
    // does not end in a space.
    flushBreak(f);
    m_pendingSpace = false;
    emit("\n", f);
  }

  void startBlock(const ResolvedFormat& f) {
    if (!m_opt.multiline) return;
    m_pendingSpace = false;
    // Blocks that open directly inside one another add a single break, because after the first one
    // the text already ends in a line end. A pending break is written even then, which keeps an
    // empty paragraph between two others as a blank line.
    if (m_pendingBreak || (!m_out.text().empty() && m_out.text().back() != '\n')) emit("\n", f);
    m_pendingBreak = false;
  }

  void flushBreak(const ResolvedFormat& f) {
    if (m_pendingBreak) emit("\n", f);
    m_pendingBreak = false;
  }

  void text(const std::string& raw, const ResolvedFormat& f) {
    std::string t;
    if (m_opt.condenseWhite) {
      for (char c : raw) {
        if (isSpace(c)) {
          // The flag outlives the text node, so white space split across tags still gives one
          // space, in the format of its first part: in "a <b> b</b>" the space is not bold.
          if (!m_pendingSpace) m_spaceFormat = f;
          m_pendingSpace = true;
          continue;
        }
        if (m_pendingSpace) {
          m_pendingSpace = false;
          // No space at the start of a paragraph, as in a browser; a collapsed space takes
          // the format of the white space it came from.
          const bool atLineStart = m_out.text().empty() || m_out.text().back() == '\n' || m_pendingBreak;
          if (!t.empty()) t += ' ';
          else if (!atLineStart) emit(" ", m_spaceFormat);
        }
        t += c;
      }
    } else {
      t = raw;
      if (!m_opt.multiline) std::replace(t.begin(), t.end(), '\n', ' ');
    }
    // A node of nothing but condensed white space stops here, so it does not write the pending
    // break.
    if (t.empty()) return;
    flushBreak(f);
    emit(t, f);
  }

  void emit(const std::string& t, const ResolvedFormat& f) { m_out.append(t, f); }

  const HtmlTextOptions& m_opt;
  RichText& m_out;
  bool m_pendingBreak = false;
  bool m_pendingSpace = false;
  ResolvedFormat m_spaceFormat;
};

std::string escape(std::string_view s, bool attribute) {
  std::string out;
  for (char c : s) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        // A quote would end an attribute value, but it is harmless in running text.
        out += attribute ? "&quot;" : "\"";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string upperAlign(TextAlign a) {
  std::string s = textAlignName(a);
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

std::string number(double v) {
  char buf[32];
  // Drops trailing zeros and keeps six significant digits: 12 gives "12" and 12.5 gives "12.5".
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

}  // namespace

void parseHtmlText(const std::string& html, const ResolvedFormat& base, const HtmlTextOptions& options, RichText& out) {
  // Cleared before the early returns, so empty input or a failed parse leaves no old text behind.
  out.clear();
  const std::string clean = normalizeText(html);
  if (clean.empty()) return;
  htmlDocPtr doc = htmlReadMemory(clean.data(), static_cast<int>(clean.size()), nullptr, "UTF-8",
                                  HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET);
  if (!doc) return;
  Walker walker(options, out);
  walker.walk(doc->children, base);
  xmlFreeDoc(doc);
}

std::string toHtmlText(const RichText& text) {
  std::string html;
  const std::string& s = text.text();
  const int n = text.length();
  int begin = 0;
  // Positions count characters, and byteOffset turns them into bytes for slicing. Empty text still
  // gives one paragraph, and a final line end gives an empty last one, since the loop stops only
  // after a paragraph that reaches the end.
  while (true) {
    int end = begin;
    while (end < n && s[text.byteOffset(end)] != '\n') ++end;
    // The first character decides the alignment of the whole paragraph; an empty paragraph at the
    // very end borrows the format of the last character.
    const ResolvedFormat first = text.formatAt(begin < n ? begin : std::max(0, n - 1), ResolvedFormat{});
    html += "<P ALIGN=\"" + upperAlign(first.align) + "\">";
    for (const FormatRun& r : text.runs()) {
      // A run may cross paragraphs. With a line end at 3, the run [2, 6) is written as [2, 3) here
      // and as [4, 6) in the next paragraph; the line end itself is expressed by the paragraph
      // tags.
      const int b = std::max(r.begin, begin), e = std::min(r.end, end);
      if (b >= e) continue;
      const ResolvedFormat& f = r.format;
      char color[16];
      // The mask limits the value to six hex digits.
      std::snprintf(color, sizeof color, "#%06X", f.color & 0xFFFFFFu);
      html += "<FONT FACE=\"" + escape(f.font, true) + "\" SIZE=\"" + number(f.size) + "\" COLOR=\"" + color + "\">";
      if (!f.url.empty()) html += "<A HREF=\"" + escape(f.url, true) + "\">";
      if (f.bold) html += "<B>";
      if (f.italic) html += "<I>";
      if (f.underline) html += "<U>";
      html += escape(std::string_view(s).substr(text.byteOffset(b), text.byteOffset(e) - text.byteOffset(b)), false);
      if (f.underline) html += "</U>";
      if (f.italic) html += "</I>";
      if (f.bold) html += "</B>";
      if (!f.url.empty()) html += "</A>";
      html += "</FONT>";
    }
    html += "</P>";
    if (end >= n) break;
    begin = end + 1;
  }
  return html;
}

}  // namespace runtime
