/*
 * Turns a TextDef into an unselectable text field, with its format and box set before the text.
 */
#include "runtime/clips/Leaves.h"
#include "runtime/text/TextField.h"

namespace runtime::clips {

NodePtr makeTextNode(const TextDef& t) {
  auto field = std::make_shared<TextField>();
  TextFormat format;
  format.font = t.font;
  format.size = t.size;
  format.color = t.color;
  format.bold = t.bold;
  format.align = parseTextAlign(t.align);
  field->setDefaultTextFormat(format);
  field->setBoxSize(t.width, t.height);
  field->setMultiline(t.multiline);
  // One flag drives both settings, so a single-line text does not wrap either.
  field->setWordWrap(t.multiline);
  field->setSelectable(false);
  field->setText(t.text);
  return field;
}

}  // namespace runtime::clips
