/*
 * Holds a text in a box and keeps its layout, size and link behaviour in step with it. New content
 * from the setters ends in contentChanged, which drops hover state, marks the layout stale and
 * applies automatic sizing. The layout is rebuilt in layout() when something next measures,
 * hit-tests or draws, so code that changes the text, box width or wrapping must go through
 * layoutChanged. Mouse events are mapped to a character and from there to a link, either to
 * dispatch an event or to show the hover style.
 */
#include "runtime/text/TextField.h"

#include <algorithm>
#include <cmath>

#include "runtime/display/DrawContext.h"
#include "runtime/events/Event.h"
#include "runtime/text/HtmlText.h"
#include "runtime/text/TextLayout.h"

namespace runtime {

namespace {
constexpr const char* kEventPrefix = "event:";
}  // namespace

TextField::TextField() : m_layout(std::make_unique<TextLayout>()) {
  lifelong(addEventListener(MouseEvent::CLICK, Listener::rawMethod(this, &TextField::onClick)));
  lifelong(addEventListener(MouseEvent::MOUSE_MOVE, Listener::rawMethod(this, &TextField::onPointerMove)));
  lifelong(addEventListener(MouseEvent::MOUSE_OUT, Listener::rawMethod(this, &TextField::onRollOut)));
}

// Defined here because TextLayout is incomplete in the header, and destroying the unique_ptr needs
// the full type.
TextField::~TextField() = default;

// --- Content

void TextField::setText(const std::string& text) {
  RichText next;
  next.assign(text, m_default);
  setRich(std::move(next));
}

// While HTML source is current the shortcut is not taken, even for equal content, because
// htmlText() must stop returning the old markup.
void TextField::setRich(RichText next) {
  // The same characters in the same formats lay out and draw the same (a counter set
  // every frame, a name fitted again): nothing to lay out or draw again.
  if (!m_htmlCurrent && next == m_rich) return;
  m_rich = std::move(next);
  m_htmlCurrent = false;
  contentChanged();
}

std::string TextField::htmlText() const { return m_htmlCurrent ? m_htmlSource : toHtmlText(m_rich); }

void TextField::setHtmlText(const std::string& html) {
  HtmlTextOptions options;
  // The flags and the style sheet are read at parse time, so setMultiline and setCondenseWhite
  // have no effect on text already parsed.
  options.multiline = m_multiline;
  options.condenseWhite = m_condenseWhite;
  options.styleSheet = m_styleSheet.get();
  parseHtmlText(html, m_default, options, m_rich);
  m_htmlSource = html;
  m_htmlCurrent = true;
  contentChanged();
}

// --- Formats

void TextField::setDefaultTextFormat(const TextFormat& format) {
  m_default = m_default.with(format);
  // Existing characters keep their own formats. An empty text has none, so its layout depends on
  // the default and has to be redone.
  if (m_rich.length() == 0) contentChanged();
}

TextFormat TextField::getTextFormat(int begin, int end) const {
  if (m_rich.length() == 0) return m_default.toFormat();
  // A negative begin selects the whole text whatever end is; getTextFormat(3) covers [3, 4).
  if (begin < 0) begin = 0, end = m_rich.length();
  else if (end < 0) end = begin + 1;
  return m_rich.commonFormat(begin, end);
}

void TextField::setTextFormat(const TextFormat& format, int begin, int end) {
  if (begin < 0) begin = 0, end = m_rich.length();
  else if (end < 0) end = begin + 1;
  // Works on a copy so that setRich can compare old with new and skip the layout when the format
  // changes nothing.
  RichText next = m_rich;
  next.applyFormat(format, begin, end);
  setRich(std::move(next));
}

void TextField::setStyleSheet(std::shared_ptr<const StyleSheet> sheet) {
  m_styleSheet = std::move(sheet);
  // Styles are resolved during parsing, so the markup is parsed again. The copy keeps the argument
  // apart from m_htmlSource, which setHtmlText assigns.
  if (m_htmlCurrent) setHtmlText(std::string(m_htmlSource));
}

// --- Flags

void TextField::setMultiline(bool v) { m_multiline = v; }

void TextField::setWordWrap(bool v) {
  if (m_wordWrap == v) return;
  m_wordWrap = v;
  contentChanged();
}

void TextField::setAutoSize(TextFieldAutoSize mode) {
  m_autoSize = mode;
  applyAutoSize();
}

// --- Box

void TextField::setBoxWidth(double w) { setBoxSize(w, m_boxHeight); }
void TextField::setBoxHeight(double h) { setBoxSize(m_boxWidth, h); }

void TextField::setBoxSize(double w, double h) {
  w = std::max(0.0, w);
  h = std::max(0.0, h);
  if (w == m_boxWidth && h == m_boxHeight) return;
  const bool widthChanged = w != m_boxWidth;
  m_boxWidth = w;
  m_boxHeight = h;
  layoutChanged();
  // With wrapping, a new width can change the line count and so the automatic height. Otherwise
  // the size given here stands until automatic sizing next runs.
  if (widthChanged && m_wordWrap) applyAutoSize();
}

double TextField::width() const { return DisplayObject::width(); }
double TextField::height() const { return DisplayObject::height(); }

void TextField::setWidth(double w) {
  // The width is given in the parent's units: 200 at a scale of 2, or of -2, makes a box 100 wide.
  // Near zero scale the call is ignored rather than dividing by it.
  const double s = std::abs(scaleX());
  if (s > 1e-12) setBoxWidth(w / s);
}

void TextField::setHeight(double h) {
  const double s = std::abs(scaleY());
  if (s > 1e-12) setBoxHeight(h / s);
}

// --- Layout and measurement

void TextField::contentChanged() {
  // The hover state refers to links of the old text. It must go before applyAutoSize, whose call
  // to layout() would otherwise measure the old hover copy.
  m_hoverLink = -1;
  m_hoverText.reset();
  layoutChanged();
  applyAutoSize();
}

void TextField::layoutChanged() {
  m_layoutValid = false;
  invalidate();
}

// The hover copy holds the same characters as m_rich, so indices taken from this layout fit either
// text.
const TextLayout& TextField::layout() const {
  if (!m_layoutValid) {
    m_layout->build(m_hoverText ? *m_hoverText : m_rich, m_boxWidth, m_wordWrap, m_default);
    m_layoutValid = true;
  }
  return *m_layout;
}

void TextField::applyAutoSize() {
  if (m_autoSize == TextFieldAutoSize::None) return;
  const TextLayout& l = layout();
  const double newHeight = l.textHeight() + 2 * kTextGutter;
  const double newWidth = m_wordWrap ? m_boxWidth : l.textWidth() + 2 * kTextGutter;
  double shift = 0;  // in local units, of the box's left edge
  // Keeps the middle or the right edge in place. A box of 100 shrinking to 60 moves its left edge
  // by 20 when centred and by 40 when right-aligned; a growing box gives a negative shift.
  if (m_autoSize == TextFieldAutoSize::Center) shift = (m_boxWidth - newWidth) / 2;
  else if (m_autoSize == TextFieldAutoSize::Right) shift = m_boxWidth - newWidth;
  const bool widthChanged = newWidth != m_boxWidth;
  m_boxWidth = newWidth;
  m_boxHeight = newHeight;
  if (widthChanged) layoutChanged();  // line offsets follow the box
  if (shift != 0) {
    Matrix m = transform();
    // Sending the shift through the matrix moves the origin along the field's own x axis, so a
    // rotated or scaled field keeps its anchor too.
    const Point origin = m.apply(Point{shift, 0});
    if (placedByCode()) {
      setX(origin.x);
      setY(origin.y);
    } else {
      m.tx = origin.x;
      m.ty = origin.y;
      setTimelineTransform(m, alpha());
    }
  }
  invalidate();
}

double TextField::textWidth() const { return layout().textWidth(); }
double TextField::textHeight() const { return layout().textHeight(); }
int TextField::numLines() const { return layout().numLines(); }
std::optional<Rect> TextField::getCharBoundaries(int index) const { return layout().charBoundaries(index); }
int TextField::getCharIndexAtPoint(double x, double y) const { return layout().charIndexAtPoint({x, y}); }
int TextField::getLineIndexOfChar(int index) const { return layout().lineIndexOfChar(index); }
int TextField::getLineOffset(int line) const { return layout().lineRange(line).first; }

int TextField::getLineLength(int line) const {
  const auto [b, e] = layout().lineRange(line);
  // A negative start marks a line that does not exist; getLineText checks for it as well, before
  // using this length.
  if (b < 0) return -1;
  // A line's length counts its closing break.
  const bool hasBreak = e < m_rich.length() && m_rich.text()[m_rich.byteOffset(e)] == '\n';
  return e - b + (hasBreak ? 1 : 0);
}

// The closing break is part of the result, because getLineLength counts it. Character indices
// become byte offsets before the cut, since a character may take several bytes.
std::string TextField::getLineText(int line) const {
  const int b = getLineOffset(line);
  if (b < 0) return {};
  const int e = b + getLineLength(line);
  return m_rich.text().substr(m_rich.byteOffset(b), m_rich.byteOffset(e) - m_rich.byteOffset(b));
}

std::vector<TextLineBox> TextField::getRangeBoxes(int begin, int end) const { return layout().rangeBoxes(begin, end); }
int TextField::unknownGlyphsCount() const { return layout().unknownGlyphsCount(); }

// --- Links

std::optional<TextLink> TextField::linkAt(Point local) const {
  const int index = layout().charIndexAtPoint(local);
  if (index < 0) return std::nullopt;
  for (const TextLink& link : m_rich.links())
    if (index >= link.beginIndex && index < link.endIndex) return link;
  return std::nullopt;
}

void TextField::onClick(MouseEvent& e) {
  const auto link = linkAt(globalToLocal({e.stageX(), e.stageY()}));
  // rfind with position 0 tests for a prefix: "event:buy" passes and sends "buy", while other
  // addresses are left alone.
  if (!link || link->href.rfind(kEventPrefix, 0) != 0) return;
  TextEvent event(TextEvent::LINK, link->href.substr(std::char_traits<char>::length(kEventPrefix)), true);
  dispatchEvent(event);
}

void TextField::onPointerMove(MouseEvent& e) {
  const auto link = linkAt(globalToLocal({e.stageX(), e.stageY()}));
  setHover(link ? link->beginIndex : -1);
}

void TextField::onRollOut(MouseEvent&) { setHover(-1); }

// A link is identified by its first character, with -1 for none. The hover copy is made afresh
// from m_rich each time, so hover formats never pile up and the stored text stays as it was.
// Calling layoutChanged instead of contentChanged keeps the hover state and leaves the box size
// alone.
void TextField::setHover(int linkBegin) {
  if (linkBegin == m_hoverLink) return;
  m_hoverLink = linkBegin;
  if (!m_styleSheet || !m_styleSheet->hasStyle("a:hover")) return;
  m_hoverText.reset();
  for (const TextLink& link : m_rich.links()) {
    if (link.beginIndex != linkBegin) continue;
    m_hoverText = std::make_unique<RichText>(m_rich);
    m_hoverText->applyFormat(m_styleSheet->formatFor("a:hover"), link.beginIndex, link.endIndex);
  }
  layoutChanged();
}

// --- Fitting

TextFitRequest TextField::fitRequest(const std::string& text, int maxLines, int startSize, double widen) const {
  TextFitRequest r;
  r.text = text;
  // The first character's format stands for the whole text; an empty field uses the default.
  r.format = m_rich.formatAt(0, m_default);
  // These two are measured in the parent, with the field's scale included, while fieldBoxWidth is
  // in local units.
  r.boxWidth = width();
  r.boxHeight = height();
  r.fieldBoxWidth = m_boxWidth;
  r.wordWrap = m_wordWrap;
  r.maxLines = maxLines;
  r.startSize = startSize;
  r.widen = widen;
  return r;
}

void TextField::applyFit(const TextFit& fit) {
  // Mixed formats are not kept: the fitted text takes the first character's format throughout,
  // with the new size.
  ResolvedFormat f = m_rich.formatAt(0, m_default);
  f.size = fit.size;
  RichText next;
  next.assign(fit.text, f);
  setRich(std::move(next));
}

// --- Display

Rect TextField::contentBounds() const { return {0, 0, m_boxWidth, m_boxHeight}; }

// The whole box counts as a hit, including parts without text.
bool TextField::hitTestContent(Point local) const { return contentBounds().contains(local); }

void TextField::drawContent(DrawContext& ctx) const {
  cairo_t* cr = ctx.cairo();
  // Save and restore confine the clip to this field; text that runs past the box is cut off.
  cairo_save(cr);
  cairo_rectangle(cr, 0, 0, m_boxWidth, m_boxHeight);
  cairo_clip(cr);
  layout().draw(cr);
  cairo_restore(cr);
}

}  // namespace runtime
