/*
 * Lays each new character out once at a reference size and stores running sums of the advances, so
 * a piece's width is the difference of two entries, scaled to the size asked for.
 */
#include "runtime/text/PieceWidths.h"

#include <glib.h>

#include <algorithm>
#include <map>
#include <tuple>

#include "runtime/text/TextLayout.h"

namespace runtime {

namespace {

// An advance of 60 measured here counts as 12 at size 20.
constexpr double kReferenceSize = 100;

// Each character's advance in a face, measured once for the whole process.
using FaceKey = std::tuple<std::string, bool, bool>;
struct Face {
  std::map<gunichar, double> advances;
  double lineHeight = -1;
};

Face& faceOf(const ResolvedFormat& f) {
  static std::map<FaceKey, Face> faces;
  // Map entries stay where they are when others are added, so the reference remains valid.
  return faces[{f.font, f.bold, f.italic}];
}

double measure(PangoLayout* scratch, const char* text, int bytes, const ResolvedFormat& f, bool height) {
  std::vector<ParagraphRun> runs{{0, static_cast<unsigned>(bytes), &f}};
  setUpParagraph(scratch, text, bytes, runs, f, -1);
  const ParagraphSize size = paragraphSize(scratch);
  return height ? size.height : size.width;
}

}  // namespace

PieceWidths::PieceWidths(const std::string& text, const ResolvedFormat& format, PangoLayout* scratch)
    : m_x(text.size() + 1, 0.0), m_size(kReferenceSize) {
  ResolvedFormat f = format;
  f.size = kReferenceSize;
  Face& face = faceOf(f);
  if (face.lineHeight < 0) face.lineHeight = measure(scratch, "Xg", 2, f, true);
  m_lineHeight = face.lineHeight;
  double x = 0;
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t next = static_cast<std::size_t>(g_utf8_next_char(text.data() + i) - text.data());
    // Every byte of a character gets the x of its start; the second bound keeps a cut-off last
    // character from writing past the text.
    for (std::size_t b = i; b < next && b < text.size(); ++b) m_x[b] = x;
    // The line end's own entry, set above, still holds the full paragraph width, so a piece may
    // end there.
    if (text[i] == '\n') {
      x = 0;  // a new paragraph: pieces never span a break
    } else {
      const gunichar c = g_utf8_get_char(text.data() + i);
      auto [it, fresh] = face.advances.try_emplace(c, 0.0);
      if (fresh) it->second = measure(scratch, text.data() + i, static_cast<int>(next - i), f, false);
      x += it->second;
    }
    i = std::min(next, text.size());
  }
  m_x[text.size()] = x;
}

}  // namespace runtime
