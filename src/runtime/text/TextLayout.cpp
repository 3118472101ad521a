/*
 * Lays out a rich text with Pango, one PangoLayout for each newline-separated paragraph, then
 * answers hit tests, character and range positions and line lookups, and draws the result. build
 * comes first: it fills the blocks and lines the queries read, and keeps a pointer to the text,
 * which must stay alive and unchanged while they are in use. Pango counts bytes within one
 * paragraph and has its own length unit, so queries convert to and from character indices of the
 * whole text and local coordinates. Pango always lays lines out left-aligned; centre and right
 * alignment are added here, line by line.
 */
#include "runtime/text/TextLayout.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "runtime/text/Fonts.h"

namespace runtime {

namespace {
// A double, so that the division in local() keeps fractions: 1536 Pango units are 1.5 local units.
constexpr double kScale = PANGO_SCALE;

int units(double v) { return static_cast<int>(std::lround(v * kScale)); }
double local(int v) { return v / kScale; }

// The stack for a face is worked out once and kept. Map nodes don't move, so the returned
// reference stays valid as other faces are added.
const std::string& cachedStack(const std::string& face) {
  static std::map<std::string, std::string> stacks;
  auto it = stacks.find(face);
  if (it == stacks.end()) it = stacks.emplace(face, fontStack(face)).first;
  return it->second;
}

// The caller owns the result and must free it. The size is absolute, meaning device units rather
// than points, so it doesn't depend on a font resolution; sizes below 1 are raised to 1.
PangoFontDescription* describe(const ResolvedFormat& f) {
  PangoFontDescription* d = pango_font_description_new();
  pango_font_description_set_family(d, cachedStack(f.font).c_str());
  pango_font_description_set_weight(d, f.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  pango_font_description_set_style(d, f.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
  pango_font_description_set_absolute_size(d, std::max(1.0, f.size) * kScale);
  return d;
}

// Offsets are bytes from the start of the paragraph, with `end` exclusive. The list takes
// ownership of each attribute, while the font attribute copies the description, which is why that
// is freed here.
void addAttributes(PangoAttrList* list, const ResolvedFormat& f, unsigned begin, unsigned end) {
  auto put = [&](PangoAttribute* a) {
    a->start_index = begin;
    a->end_index = end;
    pango_attr_list_insert(list, a);
  };
  PangoFontDescription* d = describe(f);
  put(pango_attr_font_desc_new(d));
  pango_font_description_free(d);
  // Widens 8 bits to Pango's 16 so that full stays full: 255 * 257 = 65535.
  const auto channel = [&](int shift) { return static_cast<guint16>(((f.color >> shift) & 0xFF) * 257); };
  put(pango_attr_foreground_new(channel(16), channel(8), channel(0)));
  if (f.underline) put(pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
}

double alignFactor(TextAlign a) {
  switch (a) {
    case TextAlign::Center:
      return 0.5;
    case TextAlign::Right:
      return 1;
    default:
      return 0;
  }
}
}  // namespace

void setUpParagraph(PangoLayout* layout, const char* text, int bytes, const std::vector<ParagraphRun>& runs,
                    const ResolvedFormat& first, double wrapWidth) {
  pango_layout_set_auto_dir(layout, TRUE);
  pango_layout_set_alignment(layout, PANGO_ALIGN_LEFT);
  PangoFontDescription* d = describe(first);
  // The layout's own font matters for an empty paragraph: it has no runs to carry attributes, yet
  // its line still needs a height.
  pango_layout_set_font_description(layout, d);
  pango_font_description_free(d);
  pango_layout_set_text(layout, text, bytes);
  PangoAttrList* attrs = pango_attr_list_new();
  for (const ParagraphRun& r : runs) addAttributes(attrs, *r.format, r.beginByte, r.endByte);
  pango_layout_set_attributes(layout, attrs);
  // The layout holds its own reference to the list, so ours is dropped.
  pango_attr_list_unref(attrs);
  if (wrapWidth > 0) {
    pango_layout_set_width(layout, std::max(1, units(wrapWidth)));
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
  } else {
    pango_layout_set_width(layout, -1);
  }
  // Spacing applies between the lines inside this paragraph; build adds the same leading between
  // paragraphs.
  pango_layout_set_spacing(layout, units(first.leading));
  pango_layout_set_justify(layout, wrapWidth > 0 && first.align == TextAlign::Justify);
}

ParagraphSize paragraphSize(PangoLayout* layout) {
  ParagraphSize size;
  for (GSList* l = pango_layout_get_lines_readonly(layout); l; l = l->next) {
    PangoRectangle logical;
    pango_layout_line_get_extents(static_cast<PangoLayoutLine*>(l->data), nullptr, &logical);
    size.width = std::max(size.width, local(logical.width));
  }
  PangoRectangle all;
  pango_layout_get_extents(layout, nullptr, &all);
  size.height = local(all.height);
  return size;
}

// The lower limit of 1 keeps a very narrow wrapping field wrapping, since setUpParagraph takes any
// width of 0 or less as no wrapping.
double wrapWidthFor(double boxWidth, bool wordWrap) {
  return wordWrap ? std::max(boxWidth - 2 * kTextGutter, 1.0) : -1;
}

TextLayout::~TextLayout() { clear(); }

// Lines point into the layouts owned by the blocks, so both lists are emptied together.
void TextLayout::clear() {
  for (Block& b : m_blocks) g_object_unref(b.layout);
  m_blocks.clear();
  m_lines.clear();
  m_textWidth = m_textHeight = 0;
}

void TextLayout::build(const RichText& text, double boxWidth, bool wordWrap, const ResolvedFormat& empty) {
  clear();
  m_text = &text;
  const std::string& s = text.text();
  const int n = text.length();
  const double inner = std::max(0.0, boxWidth - 2 * kTextGutter);
  const double wrap = wrapWidthFor(boxWidth, wordWrap);
  double y = 0;
  int begin = 0;
  // One pass per paragraph. The test for the end comes after the work, so an empty text still gets
  // one block and one line, and "ab\n" gets a second, empty paragraph.
  while (true) {
    int end = begin;
    while (end < n && s[text.byteOffset(end)] != '\n') ++end;
    const std::size_t b0 = text.byteOffset(begin), b1 = text.byteOffset(end);
    std::vector<ParagraphRun> runs;
    for (const FormatRun& r : text.runs()) {
      if (r.end <= begin || r.begin >= end) continue;
      // Clips the run to this paragraph and makes its offsets relative to the paragraph's first
      // byte. Only a pointer to the format is passed on.
      runs.push_back({static_cast<unsigned>(text.byteOffset(std::max(r.begin, begin)) - b0),
                      static_cast<unsigned>(text.byteOffset(std::min(r.end, end)) - b0), &r.format});
    }
    // An empty last paragraph takes the format of the break before it.
    const ResolvedFormat first = text.formatAt(begin < n ? begin : n - 1, empty);
    Block block;
    block.layout = pango_layout_new(textContext());
    block.beginChar = begin;
    block.endChar = end;
    block.beginByte = b0;
    block.top = y;
    block.firstLine = static_cast<int>(m_lines.size());
    setUpParagraph(block.layout, s.data() + b0, static_cast<int>(b1 - b0), runs, first, wrap);
    const ParagraphSize size = paragraphSize(block.layout);
    m_textWidth = std::max(m_textWidth, size.width);

    PangoLayoutIter* it = pango_layout_get_iter(block.layout);
    int index = 0;
    do {
      PangoLayoutLine* pl = pango_layout_iter_get_line_readonly(it);
      PangoRectangle inLayout, own;
      pango_layout_iter_get_line_extents(it, nullptr, &inLayout);
      pango_layout_line_get_extents(pl, nullptr, &own);
      Line line;
      line.block = static_cast<int>(m_blocks.size());
      line.indexInBlock = index++;
      line.line = pl;
      line.width = local(own.width);
      line.left = kTextGutter + (inner - line.width) * alignFactor(first.align);
      // originX is where drawing starts, so that the logical box begins at `left`. shift instead
      // moves Pango's layout coordinates to ours, which also cancels the offset Pango gives lines
      // of right-to-left paragraphs.
      line.originX = line.left - local(own.x);
      line.shift = line.left - local(inLayout.x);
      line.top = kTextGutter + y + local(inLayout.y);
      line.height = local(inLayout.height);
      line.baseline = kTextGutter + y + local(pango_layout_iter_get_baseline(it));
      line.beginChar = text.indexAtByte(b0 + static_cast<std::size_t>(pl->start_index));
      line.endChar = text.indexAtByte(b0 + static_cast<std::size_t>(pl->start_index + pl->length));
      m_lines.push_back(line);
    } while (pango_layout_iter_next_line(it));
    pango_layout_iter_free(it);
    m_blocks.push_back(block);

    y += size.height;
    if (end >= n) break;
    // Leading is added only when another paragraph follows: two paragraphs 20 high with leading 3
    // make 43.
    y += first.leading;
    begin = end + 1;
  }
  m_textHeight = y;
}

int TextLayout::unknownGlyphsCount() const {
  int count = 0;
  for (const Block& b : m_blocks) count += pango_layout_get_unknown_glyphs_count(b.layout);
  return count;
}

// endChar is the index of the paragraph's line break, so the inclusive test gives the break to the
// paragraph it ends.
int TextLayout::blockOfChar(int index) const {
  for (std::size_t i = 0; i < m_blocks.size(); ++i)
    if (index >= m_blocks[i].beginChar && index <= m_blocks[i].endChar) return static_cast<int>(i);
  return -1;
}

// The top edge belongs to a line and the bottom edge doesn't. Points in a gap made by leading, or
// outside the text, give -1.
int TextLayout::lineIndexAtPoint(Point p) const {
  for (std::size_t i = 0; i < m_lines.size(); ++i)
    if (p.y >= m_lines[i].top && p.y < m_lines[i].top + m_lines[i].height) return static_cast<int>(i);
  return -1;
}

int TextLayout::charIndexAtPoint(Point p) const {
  const int li = lineIndexAtPoint(p);
  if (li < 0) return -1;
  const Line& line = m_lines[static_cast<std::size_t>(li)];
  if (p.x < line.left || p.x >= line.left + line.width || line.beginChar == line.endChar) return -1;
  int byte = 0, trailing = 0;
  // `trailing` is ignored: the answer is the character under the point, not the nearest caret
  // position.
  pango_layout_line_x_to_index(line.line, units(p.x - line.originX), &byte, &trailing);
  const int index =
      m_text->indexAtByte(m_blocks[static_cast<std::size_t>(line.block)].beginByte + static_cast<std::size_t>(byte));
  return std::clamp(index, line.beginChar, line.endChar - 1);
}

std::optional<Rect> TextLayout::charBoundaries(int index) const {
  if (!m_text || index < 0 || index >= m_text->length()) return std::nullopt;
  if (m_text->text()[m_text->byteOffset(index)] == '\n') return std::nullopt;
  const int bi = blockOfChar(index);
  if (bi < 0) return std::nullopt;
  const Block& block = m_blocks[static_cast<std::size_t>(bi)];
  const int byte = static_cast<int>(m_text->byteOffset(index) - block.beginByte);
  PangoRectangle pos;
  pango_layout_index_to_pos(block.layout, byte, &pos);
  int lineNo = 0, x = 0;
  pango_layout_index_to_line_x(block.layout, byte, FALSE, &lineNo, &x);
  const Line& line = m_lines[static_cast<std::size_t>(block.firstLine + lineNo)];
  double left = local(pos.x) + line.shift, width = local(pos.width);
  // Pango reports a right-to-left character from its leading edge with a negative width: x 50 and
  // width -8 become left 42 and width 8.
  if (width < 0) {
    left += width;
    width = -width;
  }
  return Rect{left, kTextGutter + block.top + local(pos.y), width, local(pos.height)};
}

// A line break counts as being on the line it ends, whereas charBoundaries gives no box for it.
int TextLayout::lineIndexOfChar(int index) const {
  if (!m_text || index < 0 || index >= m_text->length()) return -1;
  const int bi = blockOfChar(index);
  const Block& block = m_blocks[static_cast<std::size_t>(bi)];
  int lineNo = 0, x = 0;
  pango_layout_index_to_line_x(block.layout, static_cast<int>(m_text->byteOffset(index) - block.beginByte), FALSE,
                               &lineNo, &x);
  return block.firstLine + lineNo;
}

std::pair<int, int> TextLayout::lineRange(int line) const {
  if (line < 0 || line >= numLines()) return {-1, -1};
  return {m_lines[static_cast<std::size_t>(line)].beginChar, m_lines[static_cast<std::size_t>(line)].endChar};
}

std::vector<TextLineBox> TextLayout::rangeBoxes(int begin, int end) const {
  std::vector<TextLineBox> out;
  if (!m_text) return out;
  for (std::size_t i = 0; i < m_lines.size(); ++i) {
    const Line& line = m_lines[i];
    // Clipping to the line also matters to Pango, which would otherwise stretch a range reaching
    // past the line to the edge of the layout.
    const int b = std::max(begin, line.beginChar), e = std::min(end, line.endChar);
    if (b >= e) continue;
    const Block& block = m_blocks[static_cast<std::size_t>(line.block)];
    int* ranges = nullptr;
    int count = 0;
    pango_layout_line_get_x_ranges(line.line, static_cast<int>(m_text->byteOffset(b) - block.beginByte),
                                   static_cast<int>(m_text->byteOffset(e) - block.beginByte), &ranges, &count);
    const std::size_t firstOfLine = out.size();
    // Mixed text directions can split one logical range into several visual pieces; the array
    // holds a start and an end for each.
    for (int r = 0; r < count; ++r) {
      const double x0 = local(ranges[2 * r]) + line.shift, x1 = local(ranges[2 * r + 1]) + line.shift;
      const Rect box{std::min(x0, x1), line.top, std::abs(x1 - x0), line.height};
      // Runs that touch (a font or direction change inside the range) make one box.
      if (out.size() > firstOfLine && std::abs(out.back().box.right() - box.x) < 1e-3) {
        out.back().box.width = box.right() - out.back().box.x;
        continue;
      }
      out.push_back({static_cast<int>(i), box});
    }
    g_free(ranges);
  }
  return out;
}

void TextLayout::draw(cairo_t* cr) const {
  cairo_save(cr);
  // Black is only the starting colour; the foreground attributes set for each run override it. The
  // save and restore keep the caller's source unchanged.
  cairo_set_source_rgb(cr, 0, 0, 0);
  for (const Line& line : m_lines) {
    cairo_move_to(cr, line.originX, line.baseline);
    pango_cairo_show_layout_line(cr, line.line);
  }
  cairo_restore(cr);
}

}  // namespace runtime
