#include "runtime/text/TextFit.h"

#include <glib.h>
#include <pango/pango.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <list>
#include <map>
#include <optional>
#include <unordered_map>
#include <vector>

#include "runtime/text/Fonts.h"
#include "runtime/text/PieceWidths.h"
#include "runtime/text/RichText.h"
#include "runtime/text/TextLayout.h"

// Why fitText gives exactly what the one-point-at-a-time search gives.
//
// 1. A field lays out each paragraph (text between line breaks) in a pango layout of its
//    own (TextLayout), so the widest line of a text is the largest of its paragraphs'
//    widths, each depending on that paragraph alone. While the counting builds the text, all
//    paragraphs but the last stay unchanged, so only the last is laid out again, on one
//    reused layout set up by the same function (setUpParagraph) as the field's: the same
//    numbers come out.
// 2. A size is rejected once its count passes maxLines: the count never falls during a
//    pass, and a rejected pass leaves nothing behind (the next pass starts from the text
//    again, and a fit that fails ends on the unbroken text).
// 3. Equal requests give equal results (layout is a pure function of text, format and box
//    with the fonts fixed), so finished fits are kept by request.
// The fitting test compares both over a table of texts, scripts and boxes.
// Two more steps rest on how our text is shaped: with hinting off and glyph positions
// unrounded (Fonts.cpp), a string measures no narrower at a larger size, and in scripts
// without contextual shaping (Latin, Greek, Cyrillic, CJK, Hangul: see simpleShaping) a
// line measures no narrower when a character is added. Texts with other scripts, or in
// wrapping fields, use only steps 1 to 3 and try every size and character.
// 4. Between two line breaks the counting only appends characters, so under that growth
//    the first character that makes the line overflow can be found by bisection instead of
//    laying out every prefix.
// 5. The test "count <= maxLines and textHeight + 5 <= H" holds for every size below one
//    where it holds: smaller glyphs fill each line at least as far (the greedy breaking
//    stays ahead of the larger size's breaks, so it needs no more lines) and lines are no
//    taller. Bisection over the sizes finds the largest size passing it (the size above it
//    has been tried and fails); every larger size fails it and so is rejected by the
//    linear search too. The width test
//    "textWidth * widen + 5 <= W" is not monotonic (a smaller size may pack a line into
//    the last 5 units), so from that size downwards the sizes are tried one at a time, each
//    exactly as the linear search tries it.
// 6. Where the first overflowing character lies, and which size passes the test of step
//    5, are first estimated from one layout of the text (PieceWidths); the estimate only
//    chooses what is measured first. An overflow is taken only once layouts confirm that
//    character overflows and the one before does not (what bisection finds, the width only
//    growing); a size only once it and the size above have been tried (what bisection
//    over the sizes finds). A wrong estimate costs more layouts, never another result.

namespace runtime {

namespace {

struct Metrics {
  double width = 0;
  double height = 0;
};

Metrics measureWhole(const std::string& text, const ResolvedFormat& format, double boxWidth, bool wordWrap) {
  RichText rich;
  rich.assign(text, format);
  TextLayout layout;
  layout.build(rich, boxWidth, wordWrap, format);
  return {layout.textWidth(), layout.textHeight()};
}

// Byte offsets of `text` where a line may begin without a blank: between two characters
// of which one is of a script written without spaces between words (Chinese, Japanese,
// Thai, Lao, Khmer, Myanmar), where that script's rules allow a line break (pango's break
// attributes: never before "。" or inside a Thai word). Elsewhere only blanks break.
std::vector<std::size_t> placesWithoutBlank(const std::string& text) {
  std::vector<std::size_t> places;
  const int chars = static_cast<int>(g_utf8_strlen(text.data(), static_cast<gssize>(text.size())));
  if (chars < 2) return places;
  std::vector<PangoLogAttr> attrs(static_cast<std::size_t>(chars) + 1);
  pango_get_log_attrs(text.data(), static_cast<int>(text.size()), -1, pango_language_from_string("und"), attrs.data(),
                      chars + 1);
  auto unspaced = [](gunichar c) {
    switch (g_unichar_get_script(c)) {
      case G_UNICODE_SCRIPT_HAN:
      case G_UNICODE_SCRIPT_HIRAGANA:
      case G_UNICODE_SCRIPT_KATAKANA:
      case G_UNICODE_SCRIPT_BOPOMOFO:
      case G_UNICODE_SCRIPT_THAI:
      case G_UNICODE_SCRIPT_LAO:
      case G_UNICODE_SCRIPT_KHMER:
      case G_UNICODE_SCRIPT_MYANMAR:
        return true;
      default:
        return false;
    }
  };
  const char* prev = text.data();
  gunichar before = g_utf8_get_char(prev);
  int index = 1;
  for (const char* p = g_utf8_next_char(prev); p < text.data() + text.size(); p = g_utf8_next_char(p), ++index) {
    const gunichar c = g_utf8_get_char(p);
    if (attrs[static_cast<std::size_t>(index)].is_line_break && !g_unichar_isspace(before) && !g_unichar_isspace(c) &&
        (unspaced(before) || unspaced(c)))
      places.push_back(static_cast<std::size_t>(p - text.data()));
    before = c;
  }
  return places;
}

struct Params {
  std::string text;
  std::vector<std::size_t> places;  // placesWithoutBlank(text)
  int W = 0, H = 0, lineW = 0;
  int maxLines = 1;
  double widen = 1;
  double boxWidth = 100;
  bool wordWrap = false;
  int first = 0, last = 0;  // sizes tried: first down to last
  ResolvedFormat format;

  explicit Params(const TextFitRequest& r)
      : text(normalizeText(r.text)),
        places(placesWithoutBlank(text)),
        W(static_cast<int>(std::floor(r.boxWidth))),
        H(static_cast<int>(std::floor(r.boxHeight))),
        lineW(static_cast<int>(std::floor(r.lineWidth < 0 ? r.boxWidth : r.lineWidth))),
        maxLines(r.maxLines),
        widen(r.widen),
        boxWidth(r.fieldBoxWidth < 0 ? r.boxWidth : r.fieldBoxWidth),
        wordWrap(r.wordWrap),
        first(r.startSize),
        last(r.startSize - std::max(1, r.maxPasses) + 1),
        format(r.format) {
    // A line that may break between any two characters fills to within a character of
    // W', which the width test's 5 units would then refuse at random sizes: such a text
    // counts its lines against W - 6, so that every line it breaks passes that test.
    if (!places.empty()) lineW = std::min(lineW, W - 6);
  }
  bool overflows(double width) const { return std::floor(width * widen) > lineW; }
  bool placeAt(std::size_t offset) const { return std::binary_search(places.begin(), places.end(), offset); }
  // The last place strictly between the byte offsets `from` and `to`, or npos.
  std::size_t lastPlace(std::size_t from, std::size_t to) const {
    auto it = std::lower_bound(places.begin(), places.end(), to);
    if (it == places.begin() || *(it - 1) <= from) return std::string::npos;
    return *(it - 1);
  }
  ResolvedFormat at(int size) const {
    ResolvedFormat f = format;
    f.size = size;
    return f;
  }
  bool accepts(int lines, const Metrics& m) const {
    return lines <= maxLines && m.height + 5 <= H && m.width * widen + 5 <= W;
  }
  TextFit giveUp() const {
    const Metrics m = measureWhole(text, at(last), boxWidth, wordWrap);
    return {last, text, 0, false, m.width, m.height};
  }
};

std::size_t nextChar(const std::string& s, std::size_t i) {
  return static_cast<std::size_t>(g_utf8_next_char(s.data() + i) - s.data());
}

// The last character of `s` becomes a line break.
void breakLastChar(std::string& s) {
  const char* start = s.data();
  const char* lastChar = g_utf8_find_prev_char(start, start + s.size());
  s.resize(static_cast<std::size_t>(lastChar - start));
  s += '\n';
}

// Scripts whose glyphs do not change with their neighbours (beyond kerning), so that a
// line never gets narrower when a character is added.
bool simpleShaping(const std::string& text) {
  for (const char* p = text.data(); p < text.data() + text.size(); p = g_utf8_next_char(p)) {
    const gunichar c = g_utf8_get_char(p);
    switch (g_unichar_type(c)) {
      case G_UNICODE_NON_SPACING_MARK:
      case G_UNICODE_SPACING_MARK:
      case G_UNICODE_ENCLOSING_MARK:
      case G_UNICODE_FORMAT:
        return false;
      default:
        break;
    }
    switch (g_unichar_get_script(c)) {
      case G_UNICODE_SCRIPT_COMMON:
      case G_UNICODE_SCRIPT_LATIN:
      case G_UNICODE_SCRIPT_GREEK:
      case G_UNICODE_SCRIPT_CYRILLIC:
      case G_UNICODE_SCRIPT_HAN:
      case G_UNICODE_SCRIPT_HIRAGANA:
      case G_UNICODE_SCRIPT_KATAKANA:
      case G_UNICODE_SCRIPT_HANGUL:
      case G_UNICODE_SCRIPT_BOPOMOFO:
        break;
      default:
        return false;
    }
  }
  return true;
}

// The literal line count: every prefix laid out as a whole field would be.
int countLinesLiterally(const Params& p, const ResolvedFormat& f, std::string& built) {
  if (!p.overflows(measureWhole(p.text, f, p.boxWidth, p.wordWrap).width)) {
    built = p.text;
    return 1;
  }
  int count = 1;
  built.clear();
  std::vector<std::size_t> places;  // in `built`, where a line may begin without a blank
  for (std::size_t i = 0; i < p.text.size();) {
    if (p.placeAt(i) && !built.empty() && built.back() != '\n') places.push_back(built.size());
    const std::size_t next = nextChar(p.text, i);
    built.append(p.text, i, next - i);
    i = next;
    if (!p.overflows(measureWhole(built, f, p.boxWidth, p.wordWrap).width)) continue;
    ++count;
    // The built text breaks at its last blank or place, whichever comes later.
    const std::size_t space = built.rfind(' ');
    if (!places.empty() && (space == std::string::npos || places.back() > space)) {
      built.insert(places.back(), 1, '\n');
      places.pop_back();
    } else if (space != std::string::npos) {
      built[space] = '\n';
    } else {
      breakLastChar(built);
      count += 1000;
    }
  }
  return count;
}

// One pass of the counting, built as paragraphs (steps 1, 2 and 4 above).
class Pass {
 public:
  // With `estimates`, the overflowing character is looked for where they point first.
  Pass(const Params& p, const ResolvedFormat& f, PangoLayout* scratch, bool bisect,
       const PieceWidths* estimates = nullptr)
      : m_p(p), m_f(f), m_layout(scratch), m_bisect(bisect), m_estimates(estimates) {}

  // The count, or maxLines + 1 once it has passed maxLines; `built` is valid when not.
  int run(std::string& built) {
    const std::string& text = m_p.text;
    // With estimates the counting below finds a text that fits whole as it is: one line,
    // built unchanged (the widest paragraph is the text's width).
    if (!m_estimates && !m_p.overflows(measureWhole(text, m_f, m_p.boxWidth, m_p.wordWrap).width)) {
      built = text;
      return 1;
    }
    std::size_t i = 0;
    while (i < text.size()) {
      if (text[i] == '\n') {
        closeCurrent(m_cur, m_curWidth, i - m_cur.size());
        m_cur.clear();
        m_curWidth = 0;
        ++i;
      } else if (!m_bisect || m_p.overflows(m_earlierMax)) {
        const std::size_t next = nextChar(text, i);
        m_cur.append(text, i, next - i);
        m_curWidth = width(m_cur);
        i = next;
      } else {
        i = appendUntilOverflow(i);
        if (!m_overflowAfterAppend) continue;
      }
      if (!m_p.overflows(std::max(m_earlierMax, m_curWidth))) continue;
      breakLine(i - m_cur.size());
      if (m_count > m_p.maxLines) return m_p.maxLines + 1;
    }
    built.clear();
    for (const Paragraph& para : m_closed) built += para.text + '\n';
    built += m_cur;
    return m_count;
  }

 private:
  // A paragraph is a piece of the text as given: `text` stands at byte `start` of it.
  struct Paragraph {
    std::string text;
    double width = 0;
    std::size_t start = 0;
  };

  double width(const std::string& paragraph) {
    std::vector<ParagraphRun> runs;
    if (!paragraph.empty()) runs.push_back({0, static_cast<unsigned>(paragraph.size()), &m_f});
    setUpParagraph(m_layout, paragraph.data(), static_cast<int>(paragraph.size()), runs, m_f,
                   wrapWidthFor(m_p.boxWidth, m_p.wordWrap));
    return paragraphSize(m_layout).width;
  }

  void closeCurrent(const std::string& text, double w, std::size_t start) {
    m_closed.push_back({text, w, start});
    m_earlierMax = std::max(m_earlierMax, w);
  }

  // Appends characters up to the next break; stops after the first that overflows (the
  // line's width only grows as characters are added, so bisection finds it).
  std::size_t appendUntilOverflow(std::size_t i) {
    const std::string& text = m_p.text;
    std::size_t end = text.find('\n', i);
    if (end == std::string::npos) end = text.size();
    std::vector<std::size_t> ends;
    for (std::size_t k = i; k < end; k = nextChar(text, k)) ends.push_back(nextChar(text, k));
    const std::size_t all = ends.size();
    // What is known: the first `lo` characters fit (none is the line as it stands), the
    // first `hi` overflow (0: not known yet).
    std::size_t lo = 0, hi = 0;
    double loWidth = m_curWidth, hiWidth = 0;
    auto probe = [&](std::size_t n) {
      const double w = width(m_cur + text.substr(i, ends[n - 1] - i));
      if (m_p.overflows(std::max(m_earlierMax, w))) {
        if (!hi || n < hi) hi = n, hiWidth = w;
      } else if (n > lo) {
        lo = n, loWidth = w;
      }
    };
    if (m_estimates && all > 0) {
      // The current line is text[i - m_cur.size(), i): the estimate names the first
      // character that overflows; a few layouts walk from there to the true one.
      const std::size_t from = i - m_cur.size();
      std::size_t guess = all;
      for (std::size_t n = 1; n <= all; ++n) {
        if (m_p.overflows(std::max(m_earlierMax, m_estimates->estimate(from, ends[n - 1], m_f.size)))) {
          guess = n;
          break;
        }
      }
      probe(guess);
      for (int step = 0; step < 3 && !(hi && hi - lo == 1) && !(!hi && lo == all); ++step) probe(hi ? hi - 1 : lo + 1);
    }
    if (!hi && lo < all) probe(all);
    if (!hi) {
      m_cur += text.substr(i, end - i);
      m_curWidth = loWidth;
      m_overflowAfterAppend = false;
      return end;
    }
    while (hi - lo > 1) probe((lo + hi) / 2);
    m_cur += text.substr(i, ends[hi - 1] - i);
    m_curWidth = hiWidth;
    m_overflowAfterAppend = true;
    return ends[hi - 1];
  }

  // Where a paragraph that stands at `start` of the text may break: the byte in it after
  // which the next line begins, and whether a blank there goes (npos: nowhere).
  std::pair<std::size_t, bool> breakIn(const std::string& para, std::size_t start) const {
    const std::size_t space = para.rfind(' ');
    const std::size_t place = m_p.lastPlace(start, start + para.size());
    if (place != std::string::npos && (space == std::string::npos || place - start > space))
      return {place - start, false};
    return {space, true};
  }

  // The built text breaks at its last blank or place, whichever comes later (a blank
  // becomes the break), or else its last character becomes a line break. `curStart` is
  // where the current line stands in the text.
  void breakLine(std::size_t curStart) {
    ++m_count;
    if (const auto [at, blank] = breakIn(m_cur, curStart); at != std::string::npos) {
      const std::string left = m_cur.substr(0, at);
      closeCurrent(left, width(left), curStart);
      m_cur = m_cur.substr(at + (blank ? 1 : 0));
      m_curWidth = width(m_cur);
      return;
    }
    for (std::size_t k = m_closed.size(); k-- > 0;) {
      const Paragraph& para = m_closed[k];
      const auto [at, blank] = breakIn(para.text, para.start);
      if (at == std::string::npos) continue;
      const std::size_t rest = at + (blank ? 1 : 0);
      Paragraph left{para.text.substr(0, at), 0, para.start}, right{para.text.substr(rest), 0, para.start + rest};
      left.width = width(left.text);
      right.width = width(right.text);
      m_closed[k] = right;
      m_closed.insert(m_closed.begin() + static_cast<std::ptrdiff_t>(k), left);
      m_earlierMax = 0;
      for (const Paragraph& p : m_closed) m_earlierMax = std::max(m_earlierMax, p.width);
      return;
    }
    m_count += 1000;
    if (m_cur.empty()) return;  // the built text ends on a break already
    breakLastChar(m_cur);
    m_cur.pop_back();
    closeCurrent(m_cur, width(m_cur), curStart);
    m_cur.clear();
    m_curWidth = 0;
  }

  const Params& m_p;
  const ResolvedFormat m_f;
  PangoLayout* m_layout;
  const bool m_bisect;
  const PieceWidths* m_estimates;
  std::vector<Paragraph> m_closed;
  double m_earlierMax = 0;
  std::string m_cur;
  double m_curWidth = 0;
  int m_count = 1;
  bool m_overflowAfterAppend = false;
};

// The counting of a pass (above) on estimated widths, without a layout: whether a size
// looks like passing the line and height test.
bool estimatedLineAndHeightOk(const Params& p, const PieceWidths& est, int size) {
  const std::string& text = p.text;
  int lines = 1;
  std::size_t start = 0, lastSpace = std::string::npos, lastPlace = std::string::npos;
  for (std::size_t i = 0; i < text.size() && lines <= p.maxLines;) {
    if (text[i] == '\n') {
      ++lines;
      start = ++i;
      lastSpace = lastPlace = std::string::npos;
      continue;
    }
    if (text[i] == ' ') lastSpace = i;
    if (i > start && p.placeAt(i)) lastPlace = i;
    const std::size_t next = nextChar(text, i);
    if (p.overflows(est.estimate(start, next, size))) {
      ++lines;
      const bool space = lastSpace != std::string::npos && lastSpace >= start;
      if (lastPlace != std::string::npos && (!space || lastPlace > lastSpace)) {
        start = lastPlace;
      } else if (space) {
        start = lastSpace + 1;
      } else {
        lines += 1000;
        start = next;
      }
      lastSpace = lastPlace = std::string::npos;
    }
    i = next;
  }
  return lines <= p.maxLines && lines * est.lineHeight(size) + 5 <= p.H;
}

std::string cacheKey(const TextFitRequest& r) {
  char numbers[256];
  std::snprintf(numbers, sizeof numbers, "|%.17g|%.17g|%.17g|%.17g|%d|%d|%d|%.17g|%d|%.17g|%u|%d%d%d%d|%.17g",
                r.boxWidth, r.boxHeight, r.lineWidth, r.fieldBoxWidth, r.wordWrap ? 1 : 0, r.maxLines, r.startSize,
                r.widen, r.maxPasses, r.format.size, r.format.color, r.format.bold, r.format.italic, r.format.underline,
                static_cast<int>(r.format.align), r.format.leading);
  return r.text + '\x1f' + r.format.font + '\x1f' + r.format.url + numbers;
}

class FitCache {
 public:
  std::optional<TextFit> find(const std::string& key) {
    auto it = m_index.find(key);
    if (it == m_index.end()) return std::nullopt;
    m_order.splice(m_order.begin(), m_order, it->second);
    return it->second->second;
  }
  void put(const std::string& key, const TextFit& fit) {
    m_order.emplace_front(key, fit);
    m_index[key] = m_order.begin();
    if (m_order.size() > kCapacity) {
      m_index.erase(m_order.back().first);
      m_order.pop_back();
    }
  }

 private:
  static constexpr std::size_t kCapacity = 128;
  std::list<std::pair<std::string, TextFit>> m_order;
  std::unordered_map<std::string, std::list<std::pair<std::string, TextFit>>::iterator> m_index;
};

}  // namespace

TextFit fitTextOneSizeAtATime(const TextFitRequest& request) {
  const Params p(request);
  for (int size = p.first; size >= p.last; --size) {
    const ResolvedFormat f = p.at(size);
    std::string built;
    const int lines = countLinesLiterally(p, f, built);
    const Metrics m = measureWhole(built, f, p.boxWidth, p.wordWrap);
    if (p.accepts(lines, m)) return {size, built, lines, true, m.width, m.height};
  }
  return p.giveUp();
}

TextFit fitText(const TextFitRequest& request) {
  static FitCache cache;
  const std::string key = cacheKey(request);
  if (auto hit = cache.find(key)) return *hit;

  const Params p(request);
  const bool bisect = !p.wordWrap && simpleShaping(p.text);
  PangoLayout* scratch = pango_layout_new(textContext());
  // Widths of the text's pieces measured once, at the first size (step 6).
  std::optional<PieceWidths> estimates;
  if (bisect) estimates.emplace(p.text, p.format, scratch);
  struct Outcome {
    int lines = 0;
    std::string built;
    Metrics metrics;
    bool lineAndHeightOk = false;
  };
  std::map<int, Outcome> tried;
  auto attempt = [&](int size) -> const Outcome& {
    auto it = tried.find(size);
    if (it != tried.end()) return it->second;
    Outcome o;
    const ResolvedFormat f = p.at(size);
    o.lines = Pass(p, f, scratch, bisect, estimates ? &*estimates : nullptr).run(o.built);
    if (o.lines <= p.maxLines) {
      o.metrics = measureWhole(o.built, f, p.boxWidth, p.wordWrap);
      o.lineAndHeightOk = o.metrics.height + 5 <= p.H;
    }
    return tried.emplace(size, std::move(o)).first->second;
  };

  int top = p.first;
  if (bisect) {
    // The estimated largest passing size, found by bisection (the estimate, like the test
    // it stands for, passes every size below one it passes), and the size above it are
    // tried for real: when the estimate is right no other size is tried. Sizes above the
    // first are never tried: `bad` starts just past it.
    int estOk = p.last - 1, estBad = p.first + 1;
    while (estBad - estOk > 1) {
      const int mid = estOk + (estBad - estOk) / 2;
      (estimatedLineAndHeightOk(p, *estimates, mid) ? estOk : estBad) = mid;
    }
    const int guess = std::clamp(estOk, p.last, p.first);
    int ok = p.last - 1, bad = p.first + 1;
    if (attempt(guess).lineAndHeightOk) {
      ok = guess;
      if (guess + 1 < bad) (attempt(guess + 1).lineAndHeightOk ? ok : bad) = guess + 1;
    } else {
      bad = guess;
    }
    if (ok < p.last && bad > p.last) ok = attempt(p.last).lineAndHeightOk ? p.last : p.last - 1;
    if (ok < p.last) {
      top = p.last - 1;  // no size passes: the search gives up
    } else {
      while (bad - ok > 1) {
        const int mid = ok + (bad - ok) / 2;
        (attempt(mid).lineAndHeightOk ? ok : bad) = mid;
      }
      top = ok;
    }
  }
  std::optional<TextFit> result;
  for (int size = top; size >= p.last && !result; --size) {
    const Outcome& o = attempt(size);
    if (o.lineAndHeightOk && p.accepts(o.lines, o.metrics))
      result = TextFit{size, o.built, o.lines, true, o.metrics.width, o.metrics.height};
  }
  g_object_unref(scratch);
  if (!result) result = p.giveUp();
  cache.put(key, *result);
  return *result;
}

}  // namespace runtime
