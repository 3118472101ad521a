/*
 * Turns a requested face into a Pango family list and supplies the shared Pango context for laying
 * out text. fontStack screens out generic names, asks fontconfig about the rest through
 * fontFamilyInstalled, and puts a face it finds ahead of the game's own. The lookup answers and
 * the context are function-local statics, built on first use and kept for the life of the process.
 */
#include "runtime/text/Fonts.h"

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cctype>
#include <map>

namespace runtime {

namespace {
bool isGeneric(const std::string& face) {
  std::string f;
  for (char c : face) f += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return f.empty() || f == "sans" || f == "_sans" || f == "sans-serif" || f == "sans serif" || f == "serif" ||
         f == "_serif" || f == "monospace" || f == "_typewriter";
}
}  // namespace

bool fontFamilyInstalled(const std::string& family) {
  // Each family is looked up once and the answer, found or not, is remembered, so a font installed
  // later goes unnoticed until a restart.
  static std::map<std::string, bool> known;
  if (auto it = known.find(family); it != known.end()) return it->second;
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
  FcFontSet* set = FcFontList(nullptr, pattern, objects);
  const bool found = set && set->nfont > 0;
  if (set) FcFontSetDestroy(set);
  FcObjectSetDestroy(objects);
  FcPatternDestroy(pattern);
  known.emplace(family, found);
  return found;
}

std::string fontStack(const std::string& requestedFace) {
  std::string stack;
  // A name with a comma is not looked up: "Arial,Loma" gives just the game's face and the
  // fallbacks.
  if (!isGeneric(requestedFace) && requestedFace != kGameFontFamily && requestedFace.find(',') == std::string::npos &&
      fontFamilyInstalled(requestedFace))
    stack = requestedFace + ",";
  return stack + kGameFontFamily + "," + kFallbackFamilies;
}

// Called for its side effect: the first call builds the static context, which later calls reuse.
void startFontLookup() { textContext(); }

PangoContext* textContext() {
  static PangoContext* context = [] {
    PangoContext* ctx = pango_font_map_create_context(pango_cairo_font_map_get_default());
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    pango_cairo_context_set_font_options(ctx, options);
    cairo_font_options_destroy(options);
    pango_context_set_round_glyph_positions(ctx, FALSE);
    pango_context_set_base_dir(ctx, PANGO_DIRECTION_LTR);
    return ctx;
  }();
  return context;
}

}  // namespace runtime
