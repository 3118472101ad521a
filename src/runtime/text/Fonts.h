#pragma once
#include <pango/pango.h>

#include <string>

namespace runtime {

// The game's face: Comfortaa (Debian's fonts-comfortaa), a friendly rounded sans with
// Latin, Greek and Cyrillic. What it lacks comes from the fallbacks, in this order:
// Noto Sans (Latin extras), Noto Sans CJK SC (Chinese, Japanese, Korean), Noto Sans Thai
// and the TLWG faces (Thai), Noto Sans Devanagari (Hindi), Noto Naskh Arabic / Noto Sans
// Arabic (Arabic), DejaVu Sans, then whatever fontconfig offers.
inline constexpr const char* kGameFontFamily = "Comfortaa";
inline constexpr const char* kFallbackFamilies =
    "Noto Sans,Noto Sans CJK SC,Noto Sans Thai,Loma,Noto Sans Devanagari,Noto Naskh Arabic,"
    "Noto Sans Arabic,DejaVu Sans,sans-serif";

// The pango family list for a requested face: the face itself when fontconfig has it,
// then the game's face and the fallbacks. Generic or empty names ("Sans", "_sans",
// "sans-serif") and faces that are not installed give the game's face.
std::string fontStack(const std::string& requestedFace);
// Whether fontconfig knows a family of exactly this name.
bool fontFamilyInstalled(const std::string& family);

// Starts reading the installed fonts (fontconfig's set-up, on a thread of pango's own),
// so that the first text laid out finds them read: called early in a start, it runs
// while the art loads.
void startFontLookup();

// The one pango context all fields lay out with (event thread only): grey antialiasing,
// no hinting and unrounded glyph positions, so that measurements do not depend on the
// scale a field is drawn at and grow steadily with the font size.
PangoContext* textContext();

}  // namespace runtime
