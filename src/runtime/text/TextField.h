#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/display/DisplayObject.h"
#include "runtime/text/RichText.h"
#include "runtime/text/StyleSheet.h"
#include "runtime/text/TextFit.h"
#include "runtime/text/TextFormat.h"

namespace runtime {

class TextLayout;
class MouseEvent;

enum class TextFieldAutoSize { None, Left, Center, Right };

// A box of text: plain or HTML text in formats, drawn with pango in
// the game's fonts (Fonts.h) 2 units inside its box. The box's top-left corner is the
// field's origin. Character indices count Unicode code points; '\n' separates paragraphs.
//
// Links: a click on a link whose href is "event:NAME" dispatches TextEvent::LINK with
// text NAME (bubbling) on the field; other hrefs are left to the caller (linkAt).
class TextField : public DisplayObject {
 public:
  TextField();
  ~TextField() override;

  // --- Content
  const std::string& text() const { return m_rich.text(); }
  // Replaces the text, in the default format.
  void setText(const std::string& text);
  // The markup last given to setHtmlText while the content is unchanged since; otherwise
  // markup made from the content (toHtmlText), which reads back to the same text.
  std::string htmlText() const;
  void setHtmlText(const std::string& html);
  int length() const { return m_rich.length(); }

  // --- Formats
  TextFormat defaultTextFormat() const { return m_default.toFormat(); }
  // The given fields replace those of the default format (used by later setText).
  void setDefaultTextFormat(const TextFormat& format);
  // The fields shared by characters [begin, end); -1 means the whole text.
  TextFormat getTextFormat(int begin = -1, int end = -1) const;
  // Sets the given fields on [begin, end) (end -1: one character at begin; both -1: all).
  void setTextFormat(const TextFormat& format, int begin = -1, int end = -1);
  // Styles of later htmlText; "a:hover" applies while the pointer is over a link.
  const std::shared_ptr<const StyleSheet>& styleSheet() const { return m_styleSheet; }
  void setStyleSheet(std::shared_ptr<const StyleSheet> sheet);
  std::uint32_t textColor() const { return m_default.color; }

  // --- Behaviour flags
  bool multiline() const { return m_multiline; }
  void setMultiline(bool v);
  bool wordWrap() const { return m_wordWrap; }
  void setWordWrap(bool v);
  bool condenseWhite() const { return m_condenseWhite; }
  void setCondenseWhite(bool v) { m_condenseWhite = v; }
  bool selectable() const { return m_selectable; }
  void setSelectable(bool v) { m_selectable = v; }
  TextFieldAutoSize autoSize() const { return m_autoSize; }
  void setAutoSize(TextFieldAutoSize mode);

  // --- The box. width()/height() and their setters hide DisplayObject's: on a field they
  // are the box as seen in the parent, and setting them resizes the box, not the scale.
  double boxWidth() const { return m_boxWidth; }
  double boxHeight() const { return m_boxHeight; }
  void setBoxWidth(double w);
  void setBoxHeight(double h);
  void setBoxSize(double w, double h);
  double width() const override;
  double height() const override;
  void setWidth(double w) override;
  void setHeight(double h) override;

  // --- Measurement, in field coordinates
  double textWidth() const;
  double textHeight() const;
  int numLines() const;
  std::optional<Rect> getCharBoundaries(int index) const;
  int getCharIndexAtPoint(double x, double y) const;
  int getLineIndexOfChar(int index) const;
  int getLineOffset(int line) const;
  int getLineLength(int line) const;
  std::string getLineText(int line) const;
  // Boxes covering characters [begin, end): one per visual run on each line they touch,
  // so a tap area can follow a word across a wrap or inside right-to-left text.
  std::vector<TextLineBox> getRangeBoxes(int begin, int end) const;
  // Glyphs no installed font could draw (drawn as boxes).
  int unknownGlyphsCount() const;

  // --- Links
  std::vector<TextLink> links() const { return m_rich.links(); }
  std::optional<TextLink> linkAt(Point local) const;

  // --- Fitting: a request for this field's box and format (bold as the field has it),
  // and the result put into the field (its text, and its size on the whole text).
  TextFitRequest fitRequest(const std::string& text, int maxLines, int startSize, double widen = 1) const;
  void applyFit(const TextFit& fit);

  const RichText& richText() const { return m_rich; }

  Rect contentBounds() const override;
  bool hitTestContent(Point local) const override;
  void drawContent(DrawContext& ctx) const override;

 private:
  // Takes `next` as the field's text, laying out and drawing again only if it differs.
  void setRich(RichText next);
  void contentChanged();
  void layoutChanged();
  const TextLayout& layout() const;
  void applyAutoSize();
  void onClick(MouseEvent& e);
  void onPointerMove(MouseEvent& e);
  void onRollOut(MouseEvent& e);
  void setHover(int linkBegin);

  RichText m_rich;
  ResolvedFormat m_default;
  std::string m_htmlSource;  // valid while m_htmlCurrent
  bool m_htmlCurrent = false;
  std::shared_ptr<const StyleSheet> m_styleSheet;
  bool m_multiline = false;
  bool m_wordWrap = false;
  bool m_condenseWhite = false;
  bool m_selectable = true;
  TextFieldAutoSize m_autoSize = TextFieldAutoSize::None;
  double m_boxWidth = 100;
  double m_boxHeight = 100;
  int m_hoverLink = -1;  // first character of the link under the pointer

  mutable std::unique_ptr<TextLayout> m_layout;
  mutable std::unique_ptr<RichText> m_hoverText;  // the text with a:hover applied
  mutable bool m_layoutValid = false;
};

using TextFieldPtr = std::shared_ptr<TextField>;

}  // namespace runtime
