#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace app::driver {

// Touch points a script may hold at once: ids 0 (the primary point) to kMaxTouchId.
inline constexpr int kMaxTouchId = 9;
// How far a property may stand from the value expect-prop names, when no tolerance is given.
inline constexpr double kExpectPropTolerance = 0.001;

class HeadlessDriver;
struct Command;
class CommandArgs;

// One command of the script language: its name, its usage, how it reads the words after
// its name and how it runs. The table of them all is in ScriptCommands.cpp; a new command
// is one entry there.
struct CommandSpec {
  const char* name;
  const char* usage;
  // Reads the words after the name into `out`; false when they do not fit, the error set
  // in `args`.
  bool (*parse)(CommandArgs& args, Command& out);
  // Runs the command between frames, or over the frames it waits; false with the reason
  // when it fails.
  bool (*run)(HeadlessDriver& driver, const Command& cmd, std::string& reason);
};

// The command of that name, or null.
const CommandSpec* findCommand(std::string_view name);

// One line of a headless script, parsed. Which fields are used depends on the command.
struct Command {
  const CommandSpec* spec = nullptr;
  std::string_view name() const { return spec ? std::string_view(spec->name) : std::string_view(); }
  int line = 0;                    // 1-based line in the script
  std::string source;              // the line as written, without comment
  std::vector<double> xy;          // press/move: x y; drag: x1 y1 x2 y2; expect-prop: value, tolerance
  int count = 0;                   // frames (wait, drag, wait-for, wait-node), frame number, key code,
                                   // expect-shot's tolerance, touch id
  std::string path;                // node path, or the shot file
  std::string text;                // wait-for / expect-text; the key or scene name; the touch's action; the property
  std::string store, key;          // store-get / store-set
  std::string json;                // store-set value, as written
  int limit = -1;                  // expect-shot: how many pixels may differ (-1: the default)
  unsigned long long seed = 0;     // monkey, random-taps
  std::vector<std::string> paths;  // monkey, random-taps: nodes not to press; lead-on: what to close first
  std::vector<std::string> words;  // service: what follows the service's name
  std::vector<int> steps;          // lead-on: steps the game does not have, passed over
};

// The words after a command's name, and the checks a command's parse makes of them. A
// check that refuses sets the error and returns false, so a parse reads as a chain of
// checks.
class CommandArgs {
 public:
  // `rests[i]`: the line from word i to its end (before any comment), as written.
  CommandArgs(const CommandSpec& spec, std::vector<std::string> words, std::vector<std::string> rests,
              std::string& error)
      : m_spec(spec), m_words(std::move(words)), m_rests(std::move(rests)), m_error(error) {}

  std::size_t size() const { return m_words.size(); }
  const std::string& operator[](std::size_t i) const { return m_words[i]; }
  const std::string& rest(std::size_t i) const { return m_rests[i]; }
  bool isNumber(std::size_t i) const;

  // "usage: ..." of the command.
  bool usage();
  bool fail(std::string message);
  // Word i as a whole number from `min` to `max`: "WHAT must be a whole number >= MIN"
  // (or "from MIN to MAX" when the range is closed), naming the word given.
  bool whole(std::size_t i, const char* what, int min, int& out, int max = -1);
  // A frame count: at least 0, or at least 1.
  bool frames(std::size_t i, bool allowZero, int& out);
  // n words from `first` as finite numbers, appended to `out`.
  bool numbers(std::size_t first, std::size_t n, std::vector<double>& out);

 private:
  const CommandSpec& m_spec;
  std::vector<std::string> m_words;
  std::vector<std::string> m_rests;
  std::string& m_error;
};

struct ParseError {
  int line = 0;
  std::string source;
  std::string message;
};

struct Script {
  std::vector<Command> commands;
  std::vector<ParseError> errors;
  bool ok() const { return errors.empty(); }
};

// Splits a line into words: whitespace separates, "..." quotes (with \" and \\), and a
// '#' that starts a word outside quotes starts a comment. Fails on an open quote.
bool splitWords(const std::string& line, std::vector<std::string>& words, std::string& error);

// Parses one line; false with `error` set when it is not a valid command. Blank and
// comment lines give ok with `isCommand` false.
bool parseLine(const std::string& line, Command& out, bool& isCommand, std::string& error);

// Parses a whole script; every bad line is reported, not only the first.
Script parseScript(const std::string& text);

// The key codes `key` sends for its names.
unsigned keyCodeForName(const std::string& name, bool& known);

}  // namespace app::driver
