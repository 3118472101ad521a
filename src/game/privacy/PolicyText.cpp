#include "game/privacy/PolicyText.h"

#include <array>
#include <string_view>

namespace game::privacy {

namespace {

// One edit of a pass: the first occurrence of `pattern` loses `erase` bytes at its start
// ("<br /><br />" losing its first six bytes is its turning into "<br />").
struct Edit {
  std::string_view pattern;
  std::size_t erase;
};
constexpr std::array<Edit, 4> kEdits{{{"  ", 2}, {"\t", 1}, {"<br /><br />", 6}, {"<br />", 6}}};

constexpr auto npos = std::string::npos;

// The first occurrence of `pattern` that starts in [from, before).
std::size_t findStartingIn(const std::string& s, std::string_view pattern, std::size_t from, std::size_t before) {
  if (from >= before || from >= s.size()) return npos;
  const std::size_t span = std::min(s.size() - from, before - from + pattern.size() - 1);
  const std::size_t at = std::string_view(s).substr(from, span).find(pattern);
  return at == npos ? npos : from + at;
}

}  // namespace

// Each pattern's first occurrence is kept, and only what an edit can change is searched
// again: bytes before the edit stay as they were, bytes after it only move, so an
// occurrence can only appear across the place of the edit.
std::string cleanUpPolicy(std::string s) {
  std::array<std::size_t, kEdits.size()> first{};
  for (std::size_t j = 0; j < kEdits.size(); ++j) first[j] = s.find(kEdits[j].pattern);
  for (int pass = 0; pass < kCleanUpPasses; ++pass) {
    bool changed = false;
    for (std::size_t k = 0; k < kEdits.size(); ++k) {
      if (first[k] == npos) continue;
      const std::size_t p = first[k], d = kEdits[k].erase;
      s.erase(p, d);
      changed = true;
      for (std::size_t j = 0; j < kEdits.size(); ++j) {
        const std::string_view pattern = kEdits[j].pattern;
        const std::size_t lo = p >= pattern.size() - 1 ? p - (pattern.size() - 1) : 0;
        const std::size_t f = first[j];
        if (f != npos && f < lo) continue;  // wholly before the edit
        if (f != npos && f >= p + d) {      // wholly after it: moved
          const std::size_t across = findStartingIn(s, pattern, lo, p);
          first[j] = across != npos ? across : f - d;
        } else if (f == npos) {
          first[j] = findStartingIn(s, pattern, lo, p);
        } else {  // it overlapped the edit
          first[j] = s.find(pattern, lo);
        }
      }
    }
    if (!changed) break;
  }
  return s;
}

std::string cleanUpPolicyLiterally(std::string s) {
  for (int pass = 0; pass < kCleanUpPasses; ++pass) {
    for (const Edit& e : kEdits) {
      const std::size_t p = s.find(e.pattern);
      if (p != npos) s.erase(p, e.erase);
    }
  }
  return s;
}

std::string cutToBody(const std::string& page) {
  std::size_t begin = page.find("<body>");
  if (begin == npos) begin = 0;
  const std::size_t close = page.find("</body>", begin);
  const std::size_t end = close == npos ? page.size() : close + std::string_view("</body>").size();
  return page.substr(begin, end - begin);
}

std::size_t characterCount(const std::string& text) {
  std::size_t n = 0;
  for (unsigned char c : text) n += (c & 0xC0) != 0x80;
  return n;
}

bool isUsablePolicy(const std::string& text) { return characterCount(text) >= MIN_TEXT_LEN; }

std::string breakLongWords(const std::string& html, std::size_t longest) {
  static const std::string kZeroWidthSpace = "\xE2\x80\x8B";
  std::string out;
  out.reserve(html.size());
  std::size_t run = 0;
  for (std::size_t i = 0; i < html.size();) {
    const char c = html[i];
    if (c == '<') {  // a tag is no text; copied whole
      const std::size_t end = html.find('>', i);
      const std::size_t stop = end == std::string::npos ? html.size() : end + 1;
      out.append(html, i, stop - i);
      i = stop;
      continue;
    }
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || html.compare(i, 3, kZeroWidthSpace) == 0) {
      const std::size_t n = c == '\xE2' ? 3 : 1;
      out.append(html, i, n);
      i += n;
      run = 0;
      continue;
    }
    if (run == longest) {
      out += kZeroWidthSpace;
      run = 0;
    }
    // One character: an entity up to its ';', or a code point with its continuation bytes.
    std::size_t n = 1;
    if (c == '&') {
      const std::size_t semi = html.find(';', i);
      if (semi != std::string::npos && semi - i <= 10) n = semi - i + 1;
    } else {
      while (i + n < html.size() && (static_cast<unsigned char>(html[i + n]) & 0xC0) == 0x80) ++n;
    }
    out.append(html, i, n);
    i += n;
    ++run;
  }
  return out;
}

}  // namespace game::privacy
