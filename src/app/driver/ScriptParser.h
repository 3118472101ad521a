#pragma once
#include <string>
#include <vector>

namespace app::driver {

// One line of a headless script, parsed. Which fields are used depends on the kind.
enum class CommandKind {
  Wait,            // wait N
  PressAt,         // press X Y
  MoveTo,          // move X Y
  Release,         // release
  Drag,            // drag X1 Y1 X2 Y2 N
  Tap,             // tap PATH
  PressNode,       // press PATH
  Key,             // key back|menu|search|other|CODE
  Deactivate,      // deactivate
  Activate,        // activate
  Exiting,         // exiting
  WaitFor,         // wait-for "TEXT" N
  WaitNode,        // wait-node PATH N
  ExpectNode,      // expect-node PATH
  ExpectNoNode,    // expect-no-node PATH
  ExpectText,      // expect-text PATH "TEXT"
  ExpectFrame,     // expect-frame PATH N
  ExpectChildren,  // expect-children PATH N
  StoreGet,        // store-get STORE KEY
  StoreSet,        // store-set STORE KEY JSON
  Shot,            // shot FILE
  ExpectShot,      // expect-shot FILE TOLERANCE [PIXELS]
  DumpTree,        // dump-tree
  AdultCheck,      // adult-check pass|fail
  ProfileMark,     // profile-mark NAME: later frames of a frame profile are counted under NAME
  Quit,            // quit
  Scene,           // scene demo|game: which root to build; only as the first command
  Monkey,          // monkey SEED COUNT [AVOID...]
  LeadOn,          // lead-on FRAMES [skip STEP...] [CLOSE...]
  Stats,           // stats
  Service,         // ads|adnetwork OUTCOME|close|click|back, rating online|offline
  ExpectNoTrace,   // expect-no-trace "TEXT"
  Touch,           // touch ID down X Y | touch ID down PATH | touch ID move X Y | touch ID up | touch ID cancel
  ExpectProp,      // expect-prop PATH x|y|alpha|scaleX|scaleY|rotation|visible VALUE [TOLERANCE]
};

// Touch points a script may hold at once: ids 0 (the primary point) to kMaxTouchId.
inline constexpr int kMaxTouchId = 9;
// How far a property may stand from the value expect-prop names, when no tolerance is given.
inline constexpr double kExpectPropTolerance = 0.001;

struct Command {
  CommandKind kind = CommandKind::Quit;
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
  unsigned long long seed = 0;     // monkey
  std::vector<std::string> paths;  // monkey: nodes not to press; lead-on: what to close first
  std::vector<std::string> words;  // service: what follows the service's name
  std::vector<int> steps;          // lead-on: steps the game does not have, passed over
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
