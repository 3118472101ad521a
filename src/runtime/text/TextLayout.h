#pragma once
#include <cairo.h>
#include <pango/pango.h>

#include <optional>
#include <vector>

#include "runtime/geom/Geom.h"
#include "runtime/text/RichText.h"

namespace runtime {

// The gap between the field box and its text, on every side.
inline constexpr double kTextGutter = 2;

// The width a field wraps its lines at (boxWidth - 4), or -1 when it does not wrap.
double wrapWidthFor(double boxWidth, bool wordWrap);

// Sets up `layout` for one paragraph (no '\n' inside) whose characters use `runs` (byte
// ranges relative to the paragraph), wrapping at `wrapWidth` when it is positive. Every
// measurement of text (fields, fitting) goes through this, so equal input measures equal.
struct ParagraphRun {
  unsigned beginByte = 0;
  unsigned endByte = 0;
  const ResolvedFormat* format = nullptr;
};
void setUpParagraph(PangoLayout* layout, const char* text, int bytes, const std::vector<ParagraphRun>& runs,
                    const ResolvedFormat& first, double wrapWidth);
// Width of the widest line and height of a set-up paragraph, in local units.
struct ParagraphSize {
  double width = 0;
  double height = 0;
};
ParagraphSize paragraphSize(PangoLayout* layout);

// The laid-out text of a field: one pango layout per paragraph, stacked, each line placed
// by the paragraph's alignment inside the box. Geometry is in field coordinates (the box's
// top-left corner is (0, 0); the text starts at the gutter).
class TextLayout {
 public:
  TextLayout() = default;
  ~TextLayout();
  TextLayout(const TextLayout&) = delete;
  TextLayout& operator=(const TextLayout&) = delete;

  // `text` must outlive the layout (or the next build). `boxWidth` is the field's box width;
  // lines wrap at boxWidth - 4 when `wordWrap`. `empty` gives the size of an empty field.
  void build(const RichText& text, double boxWidth, bool wordWrap, const ResolvedFormat& empty);

  double textWidth() const { return m_textWidth; }
  double textHeight() const { return m_textHeight; }
  int numLines() const { return static_cast<int>(m_lines.size()); }
  int unknownGlyphsCount() const;

  // The character under a point, or -1 when the point is over no character.
  int charIndexAtPoint(Point p) const;
  // The box of one character, or nullopt for a line break or an index outside the text.
  std::optional<Rect> charBoundaries(int index) const;
  // The line that holds a character (a line break belongs to the line it ends); -1 outside.
  int lineIndexOfChar(int index) const;
  // The line at a vertical position, or -1.
  int lineIndexAtPoint(Point p) const;
  // The boxes covering characters [begin, end), one or more per line they run over, in
  // visual order (a right-to-left run or a wrapped word gives several).
  std::vector<TextLineBox> rangeBoxes(int begin, int end) const;
  // First character and one past the last of a line (its break excluded).
  std::pair<int, int> lineRange(int line) const;

  void draw(cairo_t* cr) const;

 private:
  struct Block {
    PangoLayout* layout = nullptr;
    int beginChar = 0;
    int endChar = 0;
    std::size_t beginByte = 0;
    double top = 0;
    int firstLine = 0;
  };
  struct Line {
    int block = 0;
    int indexInBlock = 0;
    PangoLayoutLine* line = nullptr;
    double top = 0, height = 0, baseline = 0;
    double left = 0, width = 0;
    double originX = 0;  // where pango's line origin goes
    double shift = 0;    // field x minus pango layout x
    int beginChar = 0, endChar = 0;
  };
  void clear();
  int blockOfChar(int index) const;

  const RichText* m_text = nullptr;
  std::vector<Block> m_blocks;
  std::vector<Line> m_lines;
  double m_textWidth = 0;
  double m_textHeight = 0;
};

}  // namespace runtime
