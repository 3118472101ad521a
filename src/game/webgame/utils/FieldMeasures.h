#pragma once
#include "runtime/display/DisplayObject.h"
#include "runtime/text/TextField.h"

namespace game {

// What text fitting reads of a field, as both fitting routines (the promotion labels and
// the consent bar) read it.

// The field's font size as a whole number: its first character's, or its default's.
int wholeSize(const runtime::TextField& field);
// The node's horizontal scale on the stage over its vertical one.
double aspectOnScreen(const runtime::DisplayObject& node);
// 1.1 for a field squeezed to a ratio of 0.75 or 0.8 (in hundredths, to the nearest
// whole), whose widths are measured that much wider; otherwise 1.
double widenFactor(const runtime::TextField& field);

}  // namespace game
