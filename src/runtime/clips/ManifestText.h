#pragma once
#include <string>

namespace runtime::clips {

// Small parsers for the texts of a manifest.

// "Invalid JSON: ..." with the line and column of the fault.
std::string describeJsonError(const std::string& text);
// A frame number written as an object key ("12"); false for anything else.
bool parseFrameNumber(const std::string& text, int& out);
// "#RRGGBB" or "#RGB" to 0xRRGGBB.
bool parseColour(const std::string& text, unsigned& out);
// The ease names a tween may use, for messages.
std::string easeNameList();

}  // namespace runtime::clips
