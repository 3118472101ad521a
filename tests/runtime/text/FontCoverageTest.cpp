/*
 * Checks font choice and glyph coverage at two levels: the Pango layout and family-stack helpers
 * directly, then TextField objects holding text in several scripts. The results depend on the
 * fonts installed on the machine, so a failure can mean a missing font package as well as a code
 * change.
 */
#include <gtest/gtest.h>

#include <pango/pango.h>

#include "runtime/text/Fonts.h"
#include "runtime/text/TextField.h"
#include "runtime/text/TextLayout.h"

namespace runtime {
namespace {

TEST(TextFonts, GameFaceIsInstalledAndUsedForLatin) {
  ASSERT_TRUE(fontFamilyInstalled(kGameFontFamily)) << "fonts-comfortaa is missing";
  PangoLayout* layout = pango_layout_new(textContext());
  ResolvedFormat f;
  f.size = 20;
  // The text goes in with its length of 4, and the one span {0, 4, &f} covers all of it. The span
  // holds a pointer, so f must stay alive through the call.
  setUpParagraph(layout, "Play", 4, {{0, 4, &f}}, f, -1);
  PangoLayoutIter* it = pango_layout_get_iter(layout);
  // Reading the run makes Pango shape the text, so the font described below is the one it picked,
  // not just the one asked for.
  PangoLayoutRun* run = pango_layout_iter_get_run_readonly(it);
  ASSERT_NE(run, nullptr);
  PangoFontDescription* d = pango_font_describe(run->item->analysis.font);
  EXPECT_STREQ(pango_font_description_get_family(d), kGameFontFamily);
  pango_font_description_free(d);
  pango_layout_iter_free(it);
  g_object_unref(layout);
}

TEST(TextFonts, StackKeepsInstalledFacesAndReplacesMissingOnes) {
  // rfind with position 0 can match only at the start, so a result of 0 means the stack begins
  // with this prefix.
  EXPECT_EQ(fontStack("DejaVu Sans").rfind("DejaVu Sans,Comfortaa,", 0), 0u);
  EXPECT_EQ(fontStack("Microsoft YaHei").rfind("Comfortaa,", 0), 0u);
  EXPECT_EQ(fontStack("Sans").rfind("Comfortaa,", 0), 0u);
}

// One text per script of the promotion languages: every glyph has a font.
TEST(TextFonts, EveryLanguageScriptHasGlyphs) {
  const char* samples[] = {
      "more games \xC3\xA7\xC3\xA9\xC3\xB1\xC3\xBC\xC3\xB6\xC3\xA5\xC3\xB8",               // Latin
      "\xC5\x82\xC4\x99\xC5\x9B\xC4\x8D\xC5\xA1\xC5\x99\xC5\x91\xC5\xB1\xC4\x9F\xC4\xB1",  // Central European, Turkish
      "\xD0\xB1\xD0\xBE\xD0\xBB\xD1\x8C\xD1\x88\xD0\xB5 \xD0\xB8\xD0\xB3\xD1\x80",         // Cyrillic
      "\xE6\x9B\xB4\xE5\xA4\x9A\xE6\xB8\xB8\xE6\x88\x8F \xE4\xB8\xAD\xE6\x96\x87",         // Chinese
      "\xE3\x82\x88\xE3\x82\x8A\xE5\xA4\x9A\xE3\x81\x8F\xE3\x82\xB2\xE3\x83\xBC\xE3\x83\xA0",  // Japanese
      "\xEB\x8D\x94 \xEB\xA7\x8E\xEC\x9D\x80 \xEA\xB2\x8C\xEC\x9E\x84",                        // Korean
      "\xD8\xA7\xD9\x84\xD9\x85\xD8\xB2\xD9\x8A\xD8\xAF \xD9\x85\xD9\x86 "
      "\xD8\xA7\xD9\x84\xD8\xA3\xD9\x84\xD8\xB9\xD8\xA7\xD8\xA8",  // Arabic
      "\xE0\xB9\x80\xE0\xB8\x81\xE0\xB8\xA1\xE0\xB9\x80\xE0\xB8\x9E\xE0\xB8\xB4\xE0\xB9\x88\xE0\xB8\xA1\xE0\xB9\x80\xE0"
      "\xB8\x95\xE0\xB8\xB4\xE0\xB8\xA1",  // Thai
      "\xE0\xA4\x94\xE0\xA4\xB0 \xE0\xA4\x85\xE0\xA4\xA7\xE0\xA4\xBF\xE0\xA4\x95 "
      "\xE0\xA4\x97\xE0\xA5\x87\xE0\xA4\xAE\xE0\xA5\x8D\xE0\xA4\xB8",  // Devanagari
  };
  // The stack test above expects Microsoft YaHei to be replaced, so its pass shows that the
  // fallback faces cover the scripts too.
  for (const char* faceName : {"", "Microsoft YaHei"}) {
    for (const char* sample : samples) {
      auto field = std::make_shared<TextField>();
      TextFormat f;
      f.font = faceName;
      f.bold = true;
      field->setDefaultTextFormat(f);
      field->setText(sample);
      EXPECT_EQ(field->unknownGlyphsCount(), 0) << sample << " in '" << faceName << "'";
      // A count of zero unknown glyphs would also hold if nothing had been laid out, so a positive
      // width is required as well.
      EXPECT_GT(field->textWidth(), 0) << sample;
    }
  }
}

}  // namespace
}  // namespace runtime
