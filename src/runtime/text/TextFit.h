#pragma once
#include <string>

#include "runtime/text/TextFormat.h"

namespace runtime {

// Fitting a text into a field's box by its font size, one point at a time downwards:
//
//   for each size from startSize down, at most maxPasses sizes:
//     count the lines of the text at that size (below), which may break it;
//     accept when count <= maxLines, textHeight + 5 <= H and textWidth * widen + 5 <= W.
//   When no size is accepted the text stays unbroken at the last size tried.
//
// Counting the lines: when floor(textWidth * widen) <= W' the count is 1. Otherwise the
// text is built again one character at a time; whenever floor(widest line * widen) of what
// is built exceeds W', the count rises by 1 and the built text breaks at its last space
// (which becomes the line break) or at its last place between characters where a script
// written without spaces (Chinese, Japanese, Thai...) allows a line break (a line break is
// put in), whichever is later; when it has neither, its last character becomes a line
// break and the count rises by a further 1000. W, H and W' are the whole parts of the box
// width, the box height and the line width (the box width unless given); for a text with
// such places between characters W' is at most W - 6, so that a line filled to its last
// character still passes the width test.
struct TextFitRequest {
  std::string text;
  ResolvedFormat format;  // its size is what the fit chooses
  double boxWidth = 100;
  double boxHeight = 100;
  double lineWidth = -1;      // W' before taking the whole part; negative: the box width
  bool wordWrap = false;      // the field's own wrapping, at its box width - 4
  double fieldBoxWidth = -1;  // the field's own box when it differs from W's (a scaled field)
  int maxLines = 1;
  int startSize = 12;
  double widen = 1;
  int maxPasses = 100;
};

struct TextFit {
  int size = 0;      // the size accepted, or the last size tried
  std::string text;  // with the inserted line breaks; unbroken when nothing fitted
  int lines = 0;     // the count of the accepted size; 0 when nothing fitted
  bool fitted = false;
  double textWidth = 0;  // of `text` at `size`
  double textHeight = 0;
  friend bool operator==(const TextFit&, const TextFit&) = default;
};

// The fit, fast: the same result as the one-point-at-a-time search (see TextFit.cpp for
// why), with results of equal requests kept.
TextFit fitText(const TextFitRequest& request);
// The search done literally, every size and every character laid out anew; the reference
// fitText is checked against.
TextFit fitTextOneSizeAtATime(const TextFitRequest& request);

}  // namespace runtime
