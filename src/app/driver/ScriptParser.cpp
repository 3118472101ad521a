/*
 * Turns script text into Command records and runs none of them. parseScript cuts the text into
 * lines, and parseLine splits each into words, finds its CommandSpec and lets that spec's parse
 * read the words through CommandArgs. A refusal travels back as false, with the message written
 * into the one error string that CommandArgs holds by reference. parseScript collects these
 * messages with their line numbers and goes on, so commands and errors can both be filled after a
 * run through the text.
 */
#include "app/driver/ScriptParser.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <sstream>

#include "runtime/events/Event.h"

namespace app::driver {
namespace {

struct Word {
  std::string text;
  std::size_t begin = 0;  // offset in the line
  // True when any part of the word stood in quotes.
  bool quoted = false;
};

// The tokenizer behind splitWords; also reports where each word starts and where the
// line's content ends (before any comment), so store-set can take its JSON raw.
bool tokenize(const std::string& line, std::vector<Word>& words, std::size_t& contentEnd, std::string& error) {
  words.clear();
  contentEnd = line.size();
  std::size_t i = 0;
  const std::size_t n = line.size();
  while (i < n) {
    if (std::isspace(static_cast<unsigned char>(line[i]))) {
      ++i;
      continue;
    }
    // Tested only where a word would start, so "a#b" stays one word while "a #b" ends after the a.
    if (line[i] == '#') {
      contentEnd = i;
      break;
    }
    Word w;
    w.begin = i;
    // A word runs to the next whitespace; quoted stretches inside it may hold spaces.
    while (i < n && !std::isspace(static_cast<unsigned char>(line[i]))) {
      // A quoted stretch joins the text around it: ab"c d"e is the single word "abc de".
      if (line[i] == '"') {
        w.quoted = true;
        ++i;
        bool closed = false;
        while (i < n) {
          char c = line[i];
          // A backslash is dropped only before a quote or another backslash. Before anything else
          // it is kept, so "C:\dir" comes out unchanged.
          if (c == '\\' && i + 1 < n && (line[i + 1] == '"' || line[i + 1] == '\\')) {
            w.text += line[i + 1];
            i += 2;
          } else if (c == '"') {
            ++i;
            closed = true;
            break;
          } else {
            w.text += c;
            ++i;
          }
        }
        if (!closed) {
          error = "unterminated quote";
          return false;
        }
      } else {
        w.text += line[i++];
      }
    }
    // A pair of quotes with nothing inside gives an empty word, which still counts as an argument.
    words.push_back(std::move(w));
  }
  while (contentEnd > 0 && std::isspace(static_cast<unsigned char>(line[contentEnd - 1]))) --contentEnd;
  return true;
}

// The whole string must be used up: "5x", "+5" and values too big for an int are refused. After a
// refusal `out` may have changed, as "5x" leaves 5 in it.
bool toInt(const std::string& s, int& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

// Reads with the classic locale, so the decimal sign is a point whatever the machine's settings.
// Trailing characters and values that are not finite are refused.
bool toNumber(const std::string& s, double& out) {
  if (s.empty()) return false;
  std::istringstream in(s);
  in.imbue(std::locale::classic());
  in >> out;
  return in && in.peek() == std::char_traits<char>::eof() && std::isfinite(out);
}

}  // namespace

bool splitWords(const std::string& line, std::vector<std::string>& words, std::string& error) {
  std::vector<Word> ws;
  std::size_t end = 0;
  words.clear();
  if (!tokenize(line, ws, end, error)) return false;
  for (auto& w : ws) words.push_back(std::move(w.text));
  return true;
}

// Tries the names first and then a decimal code of 0 or more.
unsigned keyCodeForName(const std::string& name, bool& known) {
  known = true;
  if (name == "back") return runtime::Keyboard::BACK;
  if (name == "menu") return runtime::Keyboard::MENU;
  if (name == "search") return runtime::Keyboard::SEARCH;
  if (name == "other") return runtime::Keyboard::OTHER;
  int code = 0;
  if (toInt(name, code) && code >= 0) return static_cast<unsigned>(code);
  known = false;
  return 0;
}

// Does not test the index: `i` must be below size(), as for the checks below.
bool CommandArgs::isNumber(std::size_t i) const {
  double v = 0;
  return toNumber(m_words[i], v);
}

bool CommandArgs::usage() { return fail(std::string("usage: ") + m_spec.usage); }

// Writes to the caller's string and returns false, so a parse can return the call directly.
bool CommandArgs::fail(std::string message) {
  m_error = std::move(message);
  return false;
}

// A `max` below `min` means no upper limit. With min 0 the default of -1 leaves the range open,
// while 255 closes it.
bool CommandArgs::whole(std::size_t i, const char* what, int min, int& out, int max) {
  if (toInt(m_words[i], out) && out >= min && (max < min || out <= max)) return true;
  const std::string range =
      max < min ? ">= " + std::to_string(min) : "from " + std::to_string(min) + " to " + std::to_string(max);
  return fail(std::string(what) + " must be a whole number " + range + ", got '" + m_words[i] + "'");
}

bool CommandArgs::frames(std::size_t i, bool allowZero, int& out) {
  return whole(i, "frame count", allowZero ? 0 : 1, out);
}

// Adds to `out` without clearing it. After a bad word, the numbers before it are already in there.
bool CommandArgs::numbers(std::size_t first, std::size_t n, std::vector<double>& out) {
  for (std::size_t i = first; i < first + n; ++i) {
    double v = 0;
    if (!toNumber(m_words[i], v)) return fail("not a number: '" + m_words[i] + "'");
    out.push_back(v);
  }
  return true;
}

bool parseLine(const std::string& line, Command& out, bool& isCommand, std::string& error) {
  std::vector<Word> words;
  std::size_t contentEnd = 0;
  isCommand = false;
  error.clear();
  if (!tokenize(line, words, contentEnd, error)) return false;
  if (words.empty()) return true;
  isCommand = true;

  // Clears what an earlier line may have left, since a parse sets only the fields its command
  // uses.
  out = Command{};
  out.source = line.substr(words.front().begin, contentEnd - words.front().begin);
  // A quoted first word never names a command, so "wait" in quotes is unknown.
  const CommandSpec* spec = words.front().quoted ? nullptr : findCommand(words.front().text);
  if (!spec) {
    error = "unknown command";
    return false;
  }
  out.spec = spec;
  std::vector<std::string> args, rests;
  for (std::size_t i = 1; i < words.size(); ++i) {
    args.push_back(words[i].text);
    // Kept index for index with args. For store-set s k {"a": 1} the words from 2 on are {a: and
    // 1}, without quotes, while rests[2] is {"a": 1} as written.
    rests.push_back(line.substr(words[i].begin, contentEnd - words[i].begin));
  }
  CommandArgs in(*spec, std::move(args), std::move(rests), error);
  return spec->parse(in, out);
}

Script parseScript(const std::string& text) {
  Script script;
  std::istringstream in(text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    // Counts blank, comment and bad lines too, so numbers match the file.
    ++number;
    // getline leaves the carriage return of a Windows line ending in place.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    Command cmd;
    bool isCommand = false;
    std::string error;
    if (!parseLine(line, cmd, isCommand, error)) {
      script.errors.push_back({number, line, error});
      continue;
    }
    if (!isCommand) continue;
    // Only commands accepted so far count, so comments or a bad line may stand above scene.
    if (cmd.name() == "scene" && !script.commands.empty()) {
      // The root is built before the first command runs.
      script.errors.push_back({number, line, "scene must be the first command"});
      continue;
    }
    // Set after parseLine, which resets the whole command.
    cmd.line = number;
    script.commands.push_back(std::move(cmd));
  }
  return script;
}

}  // namespace app::driver
