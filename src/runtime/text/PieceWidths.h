#pragma once
#include <pango/pango.h>

#include <cstddef>
#include <string>
#include <vector>

#include "runtime/text/TextFormat.h"

namespace runtime {

// Estimated widths of pieces of a text in one format at any size: the sum of its
// characters' advances, each character measured once per face for the whole process.
// With hinting off and glyph positions unrounded (Fonts.cpp) widths grow with the size in
// proportion; kerning and ligatures are what the estimate leaves out. Fitting and greedy
// wrapping (a text laid out again per added character) look where it points and confirm
// that with a few real layouts, so they keep exactly the result of laying out every
// prefix at a fraction of the layouts.
class PieceWidths {
 public:
  // `text` in `format` (one run); characters not measured before are laid out on `scratch`.
  PieceWidths(const std::string& text, const ResolvedFormat& format, PangoLayout* scratch);
  // About the width of bytes [from, to) (character boundaries within one paragraph) at `size`.
  double estimate(std::size_t from, std::size_t to, double size) const { return (m_x[to] - m_x[from]) * size / m_size; }
  // About the height of one line at `size`.
  double lineHeight(double size) const { return m_lineHeight * size / m_size; }

 private:
  std::vector<double> m_x;  // per byte: the x of the character boundary there, in its paragraph
  double m_size = 1;
  double m_lineHeight = 0;
};

}  // namespace runtime
