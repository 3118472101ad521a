#pragma once
#include "runtime/clips/ManifestModel.h"
#include "runtime/display/MovieClip.h"

namespace runtime::clips {

// The node that shows one drawing, with its origin as registration point.
NodePtr makeDrawingNode(const DrawingRef& drawing);
// A text field as placed in the editor.
NodePtr makeTextNode(const TextDef& text);
// Gives a clip the behaviour of an editor-made button: stopped on its "_up" look, the
// look following the pointer, hand cursor.
void makeButton(MovieClip& clip);
// Drops the parsed SVG files, so that the next leaves read them afresh (reload).
void forgetDrawings();

}  // namespace runtime::clips
