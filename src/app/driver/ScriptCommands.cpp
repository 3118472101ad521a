// The headless script language: every command with its usage, its parse and its run, in
// one table. A new command is one entry here (and its row in docs/SCRIPTS.md).
#include <algorithm>
#include <cctype>
#include <charconv>
#include <iterator>
#include <vector>

#include "app/driver/HeadlessDriver.h"
#include "app/driver/NodeQuery.h"
#include "app/driver/ServiceCommands.h"
#include "platform/ads/impl/AdOutcome.h"
#include "platform/store/LocalStore.h"
#include "runtime/core/JsonDepth.h"
#include "runtime/input/Application.h"
#include "runtime/trace/Trace.h"

namespace app::driver {

// Its member function builds the table, so that the runs may use the driver's own steps.
struct CommandTable {
  // The reference is to one table shared by all callers, so a pointer to an entry, such as the one
  // kept in Command::spec, stays good once taken.
  static const std::vector<CommandSpec>& all();
};

namespace {

using Args = CommandArgs;
using Driver = HeadlessDriver;
using Reason = std::string;

// usage() sets the error and returns false, so `condition || a.usage()` both decides and reports.
// The other parses here use the same form with fail().
bool noArgs(Args& a, Command&) { return a.size() == 0 || a.usage(); }

// One word that names a node.
bool onePath(Args& a, Command& c) {
  // The count is checked before any word is read, because operator[] and the checks of CommandArgs
  // do not test the index.
  if (a.size() != 1) return a.usage();
  c.path = a[0];
  return true;
}

// A node path and a frame count.
bool pathAndFrames(Args& a, Command& c) {
  if (a.size() != 2) return a.usage();
  c.path = a[0];
  // The frame count is word 1 and must be at least 1: zero frames would leave nothing to wait
  // over.
  return a.frames(1, false, c.count);
}

// Both numbers are appended to c.xy as x then y, which the press and move runs read as xy[0] and
// xy[1].
bool point(Args& a, Command& c) { return a.size() == 2 ? a.numbers(0, 2, c.xy) : a.usage(); }

// The code goes into `count` and the word as written into `text`. keyCodeForName returns 0 for a
// word it does not know, so `known` and not the code tells a refusal from a real key code 0.
bool parseKey(Args& a, Command& c) {
  if (a.size() != 1) return a.usage();
  bool known = false;
  c.count = static_cast<int>(keyCodeForName(a[0], known));
  c.text = a[0];
  return known || a.fail("unknown key '" + a[0] + "' (back, menu, search, other or a key code)");
}

// The file goes into `path`, the tolerance (0 to 255) into `count` and the optional pixel count
// into `limit`.
bool parseExpectShot(Args& a, Command& c) {
  if (a.size() < 2 || a.size() > 3 || a[0].empty()) return a.usage();
  c.path = a[0];
  // With two words the third check is skipped and `limit` keeps its -1, which stands for the
  // default. "expect-shot a.png 8" gives count 8 and limit -1; "expect-shot a.png 8 0" gives limit
  // 0, so no pixel may differ.
  return a.whole(1, "tolerance", 0, c.count, 255) && (a.size() == 2 || a.whole(2, "pixel count", 0, c.limit));
}

// The JSON is checked here, while the script is parsed, so bad JSON is reported with its line
// number before the command runs.
bool parseStoreSet(Args& a, Command& c) {
  // More than three words are fine: JSON with spaces outside its quotes is split into several
  // words, and rest(2) takes them back together.
  if (a.size() < 3) return a.usage();
  c.store = a[0];
  c.key = a[1];
  // The value is the rest of the line as written, so JSON keeps its own quoting.
  c.json = a.rest(2);
  // A value goes into a store record: it may nest one level less than the store.
  if (std::string problem; !runtime::parseJsonWithin(c.json, platform::LocalStore::kMaxDepth - 1, problem))
    return a.fail(problem == "not JSON" ? "not valid JSON: " + c.json : "JSON " + problem);
  return true;
}

// Shared by monkey and random-taps: a seed, an event count of at least 1, and then any number of
// node paths to leave alone.
bool parseMonkey(Args& a, Command& c) {
  if (a.size() < 2) return a.usage();
  const std::string& seed = a[0];
  auto [p, ec] = std::from_chars(seed.data(), seed.data() + seed.size(), c.seed);
  // Both tests are needed. from_chars reports no digits or an overflow through `ec`, but reads
  // "12x" as 12 and merely stops at the x, which only the end pointer shows. "-1" is refused too,
  // because an unsigned read takes no minus sign.
  if (ec != std::errc() || p != seed.data() + seed.size())
    return a.fail("seed must be a whole number >= 0, got '" + seed + "'");
  if (!a.whole(1, "event count", 1, c.count)) return false;
  for (std::size_t i = 2; i < a.size(); ++i) c.paths.push_back(a[i]);
  return true;
}

// Reads the frame count, the optional skip list and then the close paths. "lead-on 500 skip 3 7
// main/btnClose" gives count 500, steps {3, 7} and paths {main/btnClose}.
bool parseLeadOn(Args& a, Command& c) {
  if (a.size() < 1) return a.usage();
  // `i` becomes the index of the first close path: 1 without a skip list, else the word after the
  // last step.
  std::size_t i = 1;
  if (a.size() >= 2 && a[1] == "skip") {
    // The list ends at the first word that does not begin with a digit. A word that does begin
    // with one is taken as a step, so "7up" is an error and not a close path.
    for (i = 2; i < a.size() && !a[i].empty() && std::isdigit(static_cast<unsigned char>(a[i][0])); ++i) {
      int step = 0;
      if (!a.whole(i, "step", 0, step)) return false;
      c.steps.push_back(step);
    }
    // Reached when "skip" is the last word or a path follows it directly. A node called "skip" can
    // therefore be a close path only if it is not the first one.
    if (c.steps.empty()) return a.fail("skip names no step");
  }
  for (; i < a.size(); ++i) c.paths.push_back(a[i]);
  // The frame count is word 0 but is checked last, so a bad step is reported ahead of a bad frame
  // count.
  return a.frames(0, false, c.count);
}

// ads|adnetwork OUTCOME|close|click|back, rating online|offline; `text` is the service.
bool parseService(Args& a, Command& c, const char* service) {
  // The service's name is kept because runServiceCommand picks the service by it.
  c.text = service;
  // All words are kept, since an outcome may take more than one, as "slow SECONDS" does.
  for (std::size_t i = 0; i < a.size(); ++i) c.words.push_back(a[i]);
  // The run takes words.front() and treats whatever is not "online" as offline, so other words and
  // other counts must be stopped here.
  if (c.text == "rating") return (a.size() == 1 && (a[0] == "online" || a[0] == "offline")) || a.usage();
  // These three press something on the ad's screen and are no outcomes, so they must be let
  // through before AdOutcome::parse sees the words.
  if (a.size() == 1 && (a[0] == "close" || a[0] == "click" || a[0] == "back")) return true;
  std::string error;
  // The outcome is parsed only to check it and is then dropped. The run parses the same words
  // again when it plans the answer.
  return platform::AdOutcome::parse(c.words, error) || a.fail(error);
}

// Word 0 is the touch id, word 1 the action, and what may follow depends on the action. A
// combination that matches none of the forms below ends in the usage.
bool parseTouch(Args& a, Command& c) {
  if (a.size() < 2) return a.usage();
  if (!a.whole(0, "touch id", 0, c.count, kMaxTouchId)) return false;
  c.text = a[1];
  // Three words mean a node to touch: "touch 1 down main/btnPlay" sets count 1 and the path.
  if (c.text == "down" && a.size() == 3) {
    if (a.isNumber(2)) return a.usage();  // a point with its y missing
    c.path = a[2];
    return true;
  }
  // Four words mean a point, read from words 2 and 3 into xy. A move takes a point only, never a
  // path.
  if ((c.text == "down" || c.text == "move") && a.size() == 4) return a.numbers(2, 2, c.xy);
  // Lifting or cancelling takes no place, so an extra word is refused.
  if ((c.text == "up" || c.text == "cancel") && a.size() == 2) return true;
  return a.usage();
}

// Leaves xy as {value, tolerance} whether or not the tolerance was given. "expect-prop main x 10"
// gives {10, 0.001}; "expect-prop main x 10 2" gives {10, 2}.
bool parseExpectProp(Args& a, Command& c) {
  if (a.size() != 3 && a.size() != 4) return a.usage();
  c.path = a[0];
  c.text = a[1];
  static const char* const props[] = {"x", "y", "alpha", "scaleX", "scaleY", "rotation", "visible"};
  if (std::find(std::begin(props), std::end(props), c.text) == std::end(props))
    return a.fail("unknown property '" + c.text + "' (x, y, alpha, scaleX, scaleY, rotation or visible)");
  // Reads one number or two, by the word count. `visible` goes through the same check, so its
  // value is written as a number as well.
  if (!a.numbers(2, a.size() - 2, c.xy)) return false;
  if (c.xy.size() == 1) c.xy.push_back(kExpectPropTolerance);
  // xy[1] exists by now in either case, because the line above has filled in a missing tolerance.
  return c.xy[1] >= 0 || a.fail("the tolerance must not be negative");
}

}  // namespace

const std::vector<CommandSpec>& CommandTable::all() {
  // Built on the first call and kept. Each entry gives name, usage, parse and run in the order of
  // CommandSpec's fields. The lambdas must not capture anything, as they are stored as plain
  // function pointers.
  static const std::vector<CommandSpec> table = {
      {"scene", "scene demo|game",
       [](Args& a, Command& c) {
         if (a.size() != 1) return a.usage();
         c.text = a[0];
         // This checks the name only; that scene comes first in the script is checked by
         // parseScript.
         return c.text == "demo" || c.text == "game" || a.fail("unknown scene '" + c.text + "' (demo or game)");
       },
       [](Driver&, const Command&, Reason&) { return true; }},  // chosen by main before the run
      {"wait", "wait FRAMES",
       [](Args& a, Command& c) { return a.size() == 1 ? a.frames(0, true, c.count) : a.usage(); },
       [](Driver& d, const Command& c, Reason& r) { return d.frames(c.count, r); }},
      {"press", "press X Y | press PATH",
       [](Args& a, Command& c) {
         // A lone number is a point with its y missing, not a node called "10".
         if (a.size() == 1) return !a.isNumber(0) ? onePath(a, c) : a.usage();
         // Also handles every other word count: point() answers anything but two words with the
         // usage.
         return point(a, c);
       },
       [](Driver& d, const Command& c, Reason& r) {
         // Needed only because pressNode takes it; nothing reads the point afterwards.
         runtime::Point at{};
         if (!c.path.empty()) return d.pressNode(c.path, at, r);
         // press, move and release all act on touch 0, so a gesture can be spread over several
         // commands with waits between them.
         d.m_stage->pointerDown(0, {c.xy[0], c.xy[1]});
         return true;
       }},
      {"move", "move X Y", point,
       [](Driver& d, const Command& c, Reason&) {
         d.m_stage->pointerMove(0, {c.xy[0], c.xy[1]});
         return true;
       }},
      {"release", "release", noArgs,
       [](Driver& d, const Command&, Reason&) {
         // Lifts at the stage's current pointer position, which is why release takes no
         // coordinates.
         d.m_stage->pointerUp(0, d.m_stage->pointer());
         return true;
       }},
      {"drag", "drag X1 Y1 X2 Y2 FRAMES",
       [](Args& a, Command& c) {
         // The four coordinates come first and the frame count is word 4: "drag 10 20 110 20 5"
         // gives xy {10, 20, 110, 20} and count 5.
         return a.size() == 5 ? a.numbers(0, 4, c.xy) && a.frames(4, false, c.count) : a.usage();
       },
       [](Driver& d, const Command& c, Reason& r) { return d.drag(c, r); }},
      {"tap", "tap PATH", onePath, [](Driver& d, const Command& c, Reason& r) { return d.tap(c.path, r); }},
      {"touch", "touch ID down X Y|PATH, touch ID move X Y, touch ID up, touch ID cancel", parseTouch,
       [](Driver& d, const Command& c, Reason& r) { return d.touch(c, r); }},
      {"key", "key back|menu|search|other|CODE", parseKey,
       [](Driver&, const Command& c, Reason&) {
         auto& app = runtime::Application::instance();
         // The key goes down and up within one command, with no frame between the two.
         app.keyDown(static_cast<unsigned>(c.count));
         app.keyUp(static_cast<unsigned>(c.count));
         return true;
       }},
      {"deactivate", "deactivate", noArgs,
       [](Driver& d, const Command&, Reason&) {
         // As on a device: the touches held when the app leaves the screen are the system's.
         d.m_stage->cancelTouches();
         // The driver's own record of touches has to go with the stage's, or it would still list
         // touches that were just cancelled. Both happen before the application is told, so its
         // handlers run with no touch held.
         d.m_touches.clear();
         runtime::Application::instance().deactivate();
         return true;
       }},
      {"activate", "activate", noArgs,
       [](Driver&, const Command&, Reason&) {
         // Touches dropped by deactivate are not put back; a script has to press again.
         runtime::Application::instance().activate();
         return true;
       }},
      {"exiting", "exiting", noArgs,
       [](Driver&, const Command&, Reason&) {
         // Only tells the application. Unlike quit, it does not set m_quit.
         runtime::Application::instance().exiting();
         return true;
       }},
      {"wait-for", "wait-for \"TEXT\" FRAMES",
       [](Args& a, Command& c) {
         // Exactly two words, so a text with spaces must be quoted: without quotes it would count
         // as several words.
         if (a.size() != 2) return a.usage();
         c.text = a[0];
         if (c.text.empty()) return a.fail("the text to wait for is empty");
         return a.frames(1, false, c.count);
       },
       [](Driver& d, const Command& c, Reason& r) { return d.waitFor(c, r); }},
      {"wait-node", "wait-node PATH FRAMES", pathAndFrames,
       [](Driver& d, const Command& c, Reason& r) { return d.waitNode(c, r); }},
      {"expect-node", "expect-node PATH", onePath,
       [](Driver& d, const Command& c, Reason& r) {
         // Being in the tree is enough: visibility is not asked, so a hidden node passes.
         if (findNode(*d.m_stage, c.path)) return true;
         r = "no node at " + c.path;
         return false;
       }},
      {"expect-no-node", "expect-no-node PATH", onePath,
       [](Driver& d, const Command& c, Reason& r) {
         // For the same reason a node that is merely hidden makes this fail.
         if (!findNode(*d.m_stage, c.path)) return true;
         r = "a node stands at " + c.path;
         return false;
       }},
      {"expect-text", "expect-text PATH \"TEXT\"",
       [](Args& a, Command& c) {
         // The text may be empty here, unlike in wait-for, so a script can write "" for it.
         if (a.size() != 2) return a.usage();
         c.path = a[0];
         c.text = a[1];
         return true;
       },
       [](Driver& d, const Command& c, Reason& r) { return d.expectText(c, r); }},
      {"expect-frame", "expect-frame PATH FRAME",
       [](Args& a, Command& c) {
         if (a.size() != 2) return a.usage();
         c.path = a[0];
         // Frame numbers start at 1, so 0 is refused when the script is parsed.
         return a.whole(1, "frame", 1, c.count);
       },
       [](Driver& d, const Command& c, Reason& r) { return d.expectFrame(c, r); }},
      {"expect-children", "expect-children PATH COUNT",
       [](Args& a, Command& c) {
         if (a.size() != 2) return a.usage();
         c.path = a[0];
         // Zero is allowed, to state that a node has no children.
         return a.whole(1, "count", 0, c.count);
       },
       [](Driver& d, const Command& c, Reason& r) { return d.expectChildren(c, r); }},
      {"expect-prop", "expect-prop PATH x|y|alpha|scaleX|scaleY|rotation|visible VALUE [TOLERANCE]", parseExpectProp,
       [](Driver& d, const Command& c, Reason& r) { return d.expectProp(c, r); }},
      {"expect-no-trace", "expect-no-trace \"TEXT\"",
       [](Args& a, Command& c) {
         // An empty text would be found in every line, so the command would fail on any trace at
         // all.
         if (a.size() != 1 || a[0].empty()) return a.usage();
         c.text = a[0];
         return true;
       },
       [](Driver& d, const Command& c, Reason& r) {
         // Looks through the lines held when the command runs and stops at the first match, which
         // goes into the reason. Lines traced later are not covered, so its place in the script
         // matters.
         for (const auto& line : d.m_trace) {
           if (line.find(c.text) == std::string::npos) continue;
           r = "a trace line has \"" + c.text + "\": " + line;
           return false;
         }
         return true;
       }},
      {"store-get", "store-get STORE KEY",
       [](Args& a, Command& c) {
         if (a.size() != 2) return a.usage();
         c.store = a[0];
         c.key = a[1];
         return true;
       },
       [](Driver& d, const Command& c, Reason& r) { return d.storeGet(c, r); }},
      {"store-set", "store-set STORE KEY JSON", parseStoreSet,
       [](Driver& d, const Command& c, Reason& r) { return d.storeSet(c, r); }},
      {"shot", "shot FILE",
       [](Args& a, Command& c) { return a.size() == 1 && !a[0].empty() ? onePath(a, c) : a.usage(); },
       [](Driver& d, const Command& c, Reason& r) { return d.shot(c, r); }},
      {"expect-shot", "expect-shot FILE TOLERANCE [PIXELS]", parseExpectShot,
       [](Driver& d, const Command& c, Reason& r) { return d.expectShot(c, r); }},
      {"profile-mark", "profile-mark NAME",
       [](Args& a, Command& c) {
         // A blank is refused even inside quotes, so a mark's name is one plain word.
         if (a.size() != 1 || a[0].empty() || a[0].find_first_of(" \t") != std::string::npos) return a.usage();
         c.text = a[0];
         return true;
       },
       [](Driver& d, const Command& c, Reason&) {
         // Without a profile the mark does nothing and the command still passes, so one script
         // serves runs with and without profiling.
         if (d.m_config.profile) d.m_config.profile->mark(c.text);
         return true;
       }},
      {"dump-tree", "dump-tree", noArgs,
       [](Driver& d, const Command&, Reason&) {
         for (const auto& line : dumpTree(*d.m_stage)) runtime::trace(line);
         return true;
       }},
      {"adult-check", "adult-check pass|fail",
       [](Args& a, Command& c) {
         // The run compares with "pass" only and takes anything else as a fail, so a misspelt word
         // has to be refused here.
         if (a.size() != 1 || (a[0] != "pass" && a[0] != "fail")) return a.usage();
         c.text = a[0];
         return true;
       },
       [](Driver& d, const Command& c, Reason& r) { return d.adultCheck(c.text == "pass", r); }},
      {"monkey", "monkey SEED COUNT [AVOID_PATH...]", parseMonkey,
       [](Driver& d, const Command& c, Reason& r) { return d.monkey(c, r); }},
      {"random-taps", "random-taps SEED COUNT [AVOID_PATH...]", parseMonkey,
       [](Driver& d, const Command& c, Reason& r) { return d.randomTaps(c, r); }},
      {"lead-on", "lead-on FRAMES [skip STEP...] [CLOSE_PATH...]", parseLeadOn,
       [](Driver& d, const Command& c, Reason& r) { return d.leadOn(c, r); }},
      {"stats", "stats", noArgs,
       [](Driver& d, const Command&, Reason&) {
         d.stats();
         return true;
       }},
      {"ads", "ads fill|no-fill|slow SECONDS|fail REASON|close|click|back",
       [](Args& a, Command& c) { return parseService(a, c, "ads"); },
       [](Driver&, const Command& c, Reason& r) { return runServiceCommand(c, r); }},
      {"adnetwork", "adnetwork fill|no-fill|slow SECONDS|fail REASON|close|click|back",
       [](Args& a, Command& c) { return parseService(a, c, "adnetwork"); },
       [](Driver&, const Command& c, Reason& r) { return runServiceCommand(c, r); }},
      {"rating", "rating online|offline", [](Args& a, Command& c) { return parseService(a, c, "rating"); },
       [](Driver&, const Command& c, Reason& r) { return runServiceCommand(c, r); }},
      {"quit", "quit", noArgs,
       [](Driver& d, const Command&, Reason&) {
         // Only raises the flag; this command stops nothing by itself.
         d.m_quit = true;
         return true;
       }},
  };
  return table;
}

// Compares whole names, case included, from the top of the table. Two entries with one name would
// leave the second unreachable.
const CommandSpec* findCommand(std::string_view name) {
  const auto& table = CommandTable::all();
  auto it = std::find_if(table.begin(), table.end(), [&](const CommandSpec& c) { return name == c.name; });
  return it == table.end() ? nullptr : &*it;
}

}  // namespace app::driver
