#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/geom/Geom.h"
#include "runtime/text/TextFormat.h"

namespace runtime {

// A contiguous range of characters [begin, end) drawn with one format.
struct FormatRun {
  int begin = 0;
  int end = 0;
  ResolvedFormat format;
  friend bool operator==(const FormatRun&, const FormatRun&) = default;
};

// One link of a text: characters [beginIndex, endIndex), bytes [beginByte, endByte) of the
// UTF-8 text, and its target ("event:NAME" or an address).
struct TextLink {
  int beginIndex = 0;
  int endIndex = 0;
  std::size_t beginByte = 0;
  std::size_t endByte = 0;
  std::string href;
  friend bool operator==(const TextLink&, const TextLink&) = default;
};

// A box of characters on one line, in field coordinates.
struct TextLineBox {
  int line = 0;
  Rect box;
};

// Plain UTF-8 text ('\n' separates paragraphs) with its formats. Character indices count
// Unicode code points; the runs cover every character, in order, without gaps.
class RichText {
 public:
  const std::string& text() const { return m_text; }
  int length() const { return static_cast<int>(m_offsets.size()) - 1; }
  // Byte offset of a character index, clamped to [0, length()].
  std::size_t byteOffset(int index) const;
  // The character whose bytes hold `byte` (length() at or past the end).
  int indexAtByte(std::size_t byte) const;
  const std::vector<FormatRun>& runs() const { return m_runs; }

  // Replaces everything with `text` in one format. Line ends "\r\n" and "\r" become '\n';
  // invalid UTF-8 bytes are replaced.
  void assign(std::string_view text, const ResolvedFormat& format);
  void append(std::string_view text, const ResolvedFormat& format);
  void clear();
  // Sets the given fields of the format on [begin, end) (clamped).
  void applyFormat(const TextFormat& format, int begin, int end);
  // The format of one character; `fallback` when the text is empty or the index is out.
  ResolvedFormat formatAt(int index, const ResolvedFormat& fallback) const;
  // The fields shared by every character of [begin, end); the others are left empty.
  TextFormat commonFormat(int begin, int end) const;
  // Consecutive characters with the same non-empty url form one link.
  std::vector<TextLink> links() const;
  // The same characters in the same formats (so laid out and drawn the same).
  friend bool operator==(const RichText& a, const RichText& b) { return a.m_text == b.m_text && a.m_runs == b.m_runs; }

 private:
  void mergeRuns();
  std::string m_text;
  std::vector<std::size_t> m_offsets{0};  // byte offset of each character, plus the end
  std::vector<FormatRun> m_runs;
};

// Cleans UTF-8: invalid bytes become U+FFFD, "\r\n" and "\r" become '\n'.
std::string normalizeText(std::string_view text);
// Number of code points in valid UTF-8.
int utf8Length(std::string_view text);
// Whether the first letter of valid UTF-8 is of a script written right to left (Arabic,
// Hebrew...), so that its lines start at the right; digits and signs do not count.
bool writtenRightToLeft(std::string_view text);

}  // namespace runtime
