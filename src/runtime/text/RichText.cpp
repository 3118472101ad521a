/*
 * Keeps a text as clean UTF-8 together with the byte offset of each character and the format runs
 * that cover them. Text enters through append, which normalizes the bytes, extends the offsets and
 * then adds or lengthens a run. Format changes split runs and merge equal neighbours again, and
 * the queries walk the runs in order. Offsets must change together with the text, since length()
 * is derived from the offsets alone.
 */
#include "runtime/text/RichText.h"

#include <glib.h>

#include <algorithm>

namespace runtime {

std::string normalizeText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  const char* p = text.data();
  const char* end = p + text.size();
  while (p < end) {
    if (*p == '\r') {
      out += '\n';
      p += (p + 1 < end && p[1] == '\n') ? 2 : 1;
      continue;
    }
    const gunichar c = g_utf8_get_char_validated(p, end - p);
    // GLib returns -1 for an invalid sequence and -2 for one cut off by the end. Skipping a single
    // byte lets reading resume at the next good character: the bytes E2 82 41 give two U+FFFD and
    // then "A".
    if (c == static_cast<gunichar>(-1) || c == static_cast<gunichar>(-2) || c == 0) {
      out += "\xEF\xBF\xBD";  // U+FFFD for a broken byte (and for NUL, which pango cannot take)
      ++p;
      continue;
    }
    const char* next = g_utf8_next_char(p);
    out.append(p, next);
    p = next;
  }
  return out;
}

int utf8Length(std::string_view text) {
  return static_cast<int>(g_utf8_strlen(text.data(), static_cast<gssize>(text.size())));
}

bool writtenRightToLeft(std::string_view text) {
  for (const char* p = text.data(); p < text.data() + text.size(); p = g_utf8_next_char(p)) {
    const gunichar c = g_utf8_get_char(p);
    if (!g_unichar_isalpha(c)) continue;
    // The first letter decides, whatever follows it; a text without letters counts as left to
    // right.
    switch (g_unichar_get_script(c)) {
      case G_UNICODE_SCRIPT_ARABIC:
      case G_UNICODE_SCRIPT_HEBREW:
      case G_UNICODE_SCRIPT_SYRIAC:
      case G_UNICODE_SCRIPT_THAANA:
      case G_UNICODE_SCRIPT_NKO:
      case G_UNICODE_SCRIPT_SAMARITAN:
      case G_UNICODE_SCRIPT_MANDAIC:
      case G_UNICODE_SCRIPT_ADLAM:
        return true;
      default:
        return false;
    }
  }
  return false;
}

// Index length() is valid too: the extra last offset holds the size of the text in bytes.
std::size_t RichText::byteOffset(int index) const {
  return m_offsets[static_cast<std::size_t>(std::clamp(index, 0, length()))];
}

// Finds the first offset beyond the byte and steps back one. For "aé" the offsets are {0, 1, 3}:
// byte 2 lies inside "é" and gives 1, while byte 3 gives 2, the length.
int RichText::indexAtByte(std::size_t byte) const {
  auto it = std::upper_bound(m_offsets.begin(), m_offsets.end(), byte);
  return std::min(static_cast<int>(it - m_offsets.begin()) - 1, length());
}

void RichText::clear() {
  m_text.clear();
  m_offsets.assign(1, 0);
  m_runs.clear();
}

void RichText::assign(std::string_view text, const ResolvedFormat& format) {
  clear();
  append(text, format);
}

void RichText::append(std::string_view text, const ResolvedFormat& format) {
  const std::string clean = normalizeText(text);
  if (clean.empty()) return;
  const int begin = length();
  const std::size_t base = m_text.size();
  // The old end offset is dropped here, because the first new character starts at that same byte;
  // a new end is pushed once the text has grown. In between, length() is not usable, so begin is
  // read beforehand.
  m_offsets.pop_back();
  for (const char* p = clean.data(); p < clean.data() + clean.size(); p = g_utf8_next_char(p))
    m_offsets.push_back(base + static_cast<std::size_t>(p - clean.data()));
  m_text += clean;
  m_offsets.push_back(m_text.size());
  if (!m_runs.empty() && m_runs.back().format == format) m_runs.back().end = length();
  else m_runs.push_back({begin, length(), format});
}

void RichText::applyFormat(const TextFormat& format, int begin, int end) {
  // Clamping end against begin turns a reversed range into an empty one, which changes nothing.
  begin = std::clamp(begin, 0, length());
  end = std::clamp(end, begin, length());
  if (begin == end) return;
  std::vector<FormatRun> out;
  out.reserve(m_runs.size() + 2);
  for (const FormatRun& r : m_runs) {
    if (r.end <= begin || r.begin >= end) {
      out.push_back(r);
      continue;
    }
    // A run that straddles an edge is cut there: applying to [3, 5) on a run [0, 10) gives [0, 3),
    // [3, 5) and [5, 10), with the new fields in the middle one.
    if (r.begin < begin) out.push_back({r.begin, begin, r.format});
    out.push_back({std::max(r.begin, begin), std::min(r.end, end), r.format.with(format)});
    if (r.end > end) out.push_back({end, r.end, r.format});
  }
  m_runs = std::move(out);
  mergeRuns();
}

// Joins touching runs of equal format, so that texts formatted by different steps can still
// compare equal run by run.
void RichText::mergeRuns() {
  std::vector<FormatRun> out;
  for (FormatRun& r : m_runs) {
    if (!out.empty() && out.back().format == r.format && out.back().end == r.begin) out.back().end = r.end;
    else out.push_back(std::move(r));
  }
  m_runs = std::move(out);
}

ResolvedFormat RichText::formatAt(int index, const ResolvedFormat& fallback) const {
  for (const FormatRun& r : m_runs)
    if (index >= r.begin && index < r.end) return r.format;
  return fallback;
}

TextFormat RichText::commonFormat(int begin, int end) const {
  begin = std::clamp(begin, 0, length());
  end = std::clamp(end, begin, length());
  bool first = true;
  TextFormat common;
  for (const FormatRun& r : m_runs) {
    if (r.end <= begin || r.begin >= end) continue;
    const TextFormat f = r.format.toFormat();
    if (first) {
      common = f;
      first = false;
      continue;
    }
    // A field that differs once is emptied and stays empty, whatever the later runs hold.
    if (common.font != f.font) common.font.reset();
    if (common.size != f.size) common.size.reset();
    if (common.color != f.color) common.color.reset();
    if (common.bold != f.bold) common.bold.reset();
    if (common.italic != f.italic) common.italic.reset();
    if (common.underline != f.underline) common.underline.reset();
    if (common.align != f.align) common.align.reset();
    if (common.leading != f.leading) common.leading.reset();
    if (common.url != f.url) common.url.reset();
  }
  return common;
}

std::vector<TextLink> RichText::links() const {
  std::vector<TextLink> out;
  for (const FormatRun& r : m_runs) {
    if (r.format.url.empty()) continue;
    // Runs that differ in another field, such as a bold word inside a link, are joined again here;
    // unlinked text between two equal addresses keeps them apart.
    if (!out.empty() && out.back().endIndex == r.begin && out.back().href == r.format.url) {
      out.back().endIndex = r.end;
      out.back().endByte = byteOffset(r.end);
    } else {
      out.push_back({r.begin, r.end, byteOffset(r.begin), byteOffset(r.end), r.format.url});
    }
  }
  return out;
}

}  // namespace runtime
