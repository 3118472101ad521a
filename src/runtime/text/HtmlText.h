#pragma once
#include <string>

#include "runtime/text/RichText.h"
#include "runtime/text/StyleSheet.h"

namespace runtime {

struct HtmlTextOptions {
  // Single-line fields ignore <p> and <br> breaks.
  bool multiline = true;
  // Collapse runs of white space (line ends included) to one space, as browsers do; off,
  // a line end in the source is a line break (the default).
  bool condenseWhite = false;
  const StyleSheet* styleSheet = nullptr;
};

// Reads the HTML subset of text fields into plain text and formats, starting from `base`:
// p (align), br, b/strong, i/em, u, font (color, size, face), a (href), span (class),
// li (bullet), block elements as paragraphs; script, style, head and comments are skipped;
// entities are decoded. Anything, a whole web page included, is read with libxml2's
// forgiving HTML parser, so unclosed or stray tags do not lose text.
void parseHtmlText(const std::string& html, const ResolvedFormat& base, const HtmlTextOptions& options, RichText& out);

// The text as markup the parser reads back: one <P ALIGN> per paragraph, <FONT FACE SIZE
// COLOR>, <A HREF>, <B>, <I>, <U>.
std::string toHtmlText(const RichText& text);

}  // namespace runtime
