/*
 * Feeds the script parser single lines and whole scripts, and pins the fields it fills, the lines
 * it refuses and the reason it gives. parseLine handles one line at a time and returns two things:
 * its result says whether the line is well formed, and isCommand says whether there is anything to
 * run. parseScript does the same for a whole text, adding line numbers and the rules that depend
 * on order. No stage or driver is needed, since nothing parsed here is run.
 */
#include <gtest/gtest.h>

#include "app/driver/ScriptParser.h"
#include "platform/store/LocalStore.h"
#include "runtime/events/Event.h"

namespace {

using app::driver::Command;
using app::driver::parseLine;
using app::driver::parseScript;

// One accepted line and the Command fields it must produce. A field the line does not use is
// expected at zero or empty, so a value that lands in the wrong field fails too. The fields
// missing here (limit, seed, paths, steps, store, key, json) have tests of their own below.
struct GoodLine {
  const char* line;
  const char* name;
  // Numbers in the order written: a point, the two points of a drag, or for expect-prop the wanted
  // value and then its tolerance, which is 0.001 when the line gives none.
  std::vector<double> xy;
  // The whole number of the command, whatever its meaning there: frames for wait, the key code for
  // key, the finger for touch, the colour tolerance for expect-shot.
  int count;
  const char* path;
  // The word or quoted string, with quotes and escapes already taken off. For touch it is the
  // action, for expect-prop the property, and for key the name or digits as typed.
  const char* text;
};

TEST(ScriptParser, ParsesEveryCommand) {
  const GoodLine cases[] = {
      {"wait 12", "wait", {}, 12, "", ""},
      {"wait 0", "wait", {}, 0, "", ""},
      {"press 10 20.5", "press", {10, 20.5}, 0, "", ""},
      {"press main/stepMC/btnPlay", "press", {}, 0, "main/stepMC/btnPlay", ""},
      {"move -3 1e2", "move", {-3, 100}, 0, "", ""},
      {"release", "release", {}, 0, "", ""},
      {"drag 1 2 3 4 5", "drag", {1, 2, 3, 4}, 5, "", ""},
      {"tap main/btnNext", "tap", {}, 0, "main/btnNext", ""},
      {"key back", "key", {}, static_cast<int>(runtime::Keyboard::BACK), "", "back"},
      {"key menu", "key", {}, static_cast<int>(runtime::Keyboard::MENU), "", "menu"},
      {"key search", "key", {}, static_cast<int>(runtime::Keyboard::SEARCH), "", "search"},
      {"key other", "key", {}, 0, "", "other"},
      {"key 65", "key", {}, 65, "", "65"},
      {"deactivate", "deactivate", {}, 0, "", ""},
      {"activate", "activate", {}, 0, "", ""},
      {"exiting", "exiting", {}, 0, "", ""},
      {"wait-for \"[currentStep:] 2\" 300", "wait-for", {}, 300, "", "[currentStep:] 2"},
      {"wait-for \"say \\\"hi\\\" \\\\ ok\" 1", "wait-for", {}, 1, "", "say \"hi\" \\ ok"},
      {"wait-node main/car 40", "wait-node", {}, 40, "main/car", ""},
      {"expect-node a/b", "expect-node", {}, 0, "a/b", ""},
      {"expect-no-node a/b", "expect-no-node", {}, 0, "a/b", ""},
      {"expect-text main/gold \"120 # not a comment\"", "expect-text", {}, 0, "main/gold", "120 # not a comment"},
      {"expect-text main/gold \"\"", "expect-text", {}, 0, "main/gold", ""},
      {"expect-frame main 3", "expect-frame", {}, 3, "main", ""},
      {"expect-children main/blankMC 198", "expect-children", {}, 198, "main/blankMC", ""},
      {"shot shots/title.png", "shot", {}, 0, "shots/title.png", ""},
      {"expect-shot references/title.png 24", "expect-shot", {}, 24, "references/title.png", ""},
      {"dump-tree", "dump-tree", {}, 0, "", ""},
      {"profile-mark strip", "profile-mark", {}, 0, "", "strip"},
      {"  quit   # done", "quit", {}, 0, "", ""},
      {"scene demo", "scene", {}, 0, "", "demo"},
      {"monkey 7 1500", "monkey", {}, 1500, "", ""},
      {"lead-on 400", "lead-on", {}, 400, "", ""},
      {"stats", "stats", {}, 0, "", ""},
      {"touch 1 down 900 250", "touch", {900, 250}, 1, "", "down"},
      {"touch 0 down main/up_ctrl", "touch", {}, 0, "main/up_ctrl", "down"},
      {"touch 9 move -4 12.5", "touch", {-4, 12.5}, 9, "", "move"},
      {"touch 2 up", "touch", {}, 2, "", "up"},
      {"touch 2 cancel", "touch", {}, 2, "", "cancel"},
      {"expect-prop main/pet y -131", "expect-prop", {-131, 0.001}, 0, "main/pet", "y"},
      {"expect-prop main/up_ctrl alpha 0.8 0.05", "expect-prop", {0.8, 0.05}, 0, "main/up_ctrl", "alpha"},
  };
  // SCOPED_TRACE puts the script line into each failure message. The ASSERTs end the whole test,
  // so after a refused row the later rows are not tried.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    Command cmd;
    bool isCommand = false;
    std::string error;
    ASSERT_TRUE(parseLine(c.line, cmd, isCommand, error)) << error;
    ASSERT_TRUE(isCommand);
    EXPECT_EQ(cmd.name(), c.name);
    // Doubles are compared exactly, so 0.8 in a script has to parse to the very value the compiler
    // gives the literal 0.8.
    EXPECT_EQ(cmd.xy, c.xy);
    EXPECT_EQ(cmd.count, c.count);
    EXPECT_EQ(cmd.path, c.path);
    EXPECT_EQ(cmd.text, c.text);
  }
}

TEST(ScriptParser, ExpectShotTakesAnOptionalPixelCount) {
  Command cmd;
  bool isCommand = false;
  std::string error;
  ASSERT_TRUE(parseLine("expect-shot r.png 0", cmd, isCommand, error)) << error;
  // A script cannot write -1 itself, as negative pixel counts are refused, so it can only mean
  // that no count was given.
  EXPECT_EQ(cmd.limit, -1) << "the default";
  ASSERT_TRUE(parseLine("expect-shot r.png 8 120", cmd, isCommand, error)) << error;
  EXPECT_EQ(cmd.count, 8);
  EXPECT_EQ(cmd.limit, 120);
}

TEST(ScriptParser, StoreCommandsKeepJsonAsWritten) {
  Command cmd;
  bool isCommand = false;
  std::string error;
  // The value is the rest of the line with its inner spaces kept. The # inside the JSON string
  // belongs to the value, while the one after the closing brace starts a comment, and the blanks
  // before it are dropped.
  ASSERT_TRUE(parseLine("store-set Tobbler3 LOCK {\"a\": [1, \"x # y\"]}  # set up", cmd, isCommand, error)) << error;
  EXPECT_EQ(cmd.name(), "store-set");
  EXPECT_EQ(cmd.store, "Tobbler3");
  EXPECT_EQ(cmd.key, "LOCK");
  EXPECT_EQ(cmd.json, "{\"a\": [1, \"x # y\"]}");

  ASSERT_TRUE(parseLine("store-get Tobbler3 SCROE", cmd, isCommand, error)) << error;
  EXPECT_EQ(cmd.name(), "store-get");
  EXPECT_EQ(cmd.store, "Tobbler3");
  EXPECT_EQ(cmd.key, "SCROE");
}

TEST(ScriptParser, MonkeyAndLeadOnKeepTheirSeedAndPaths) {
  Command cmd;
  bool isCommand = false;
  std::string error;
  // This seed is 2^64 - 1, the largest that fits. Reading it as a signed number or a double would
  // change it; one more is refused in the list of bad lines below.
  ASSERT_TRUE(parseLine("monkey 18446744073709551615 5 main/btnExit promo", cmd, isCommand, error)) << error;
  EXPECT_EQ(cmd.seed, 18446744073709551615ull);
  EXPECT_EQ(cmd.count, 5);
  EXPECT_EQ(cmd.paths, (std::vector<std::string>{"main/btnExit", "promo"}));
  // The same Command is used again on purpose: the two paths left by the monkey line must be gone,
  // or the comparison of paths below fails.
  ASSERT_TRUE(parseLine("lead-on 30 main/dialog/btnNo", cmd, isCommand, error)) << error;
  EXPECT_EQ(cmd.count, 30);
  EXPECT_TRUE(cmd.steps.empty());
  EXPECT_EQ(cmd.paths, (std::vector<std::string>{"main/dialog/btnNo"}));
  // After skip, numbers are taken as steps until a word that is not one: 7 and 8 are steps, and
  // the path that follows goes to paths.
  ASSERT_TRUE(parseLine("lead-on 30 skip 7 8 main/dialog/btnNo", cmd, isCommand, error)) << error;
  EXPECT_EQ(cmd.steps, (std::vector<int>{7, 8}));
  EXPECT_EQ(cmd.paths, (std::vector<std::string>{"main/dialog/btnNo"}));
}

TEST(ScriptParser, BlankAndCommentLinesAreNoCommands) {
  for (const char* line : {"", "   ", "\t", "# a comment", "   # indented \"unclosed"}) {
    Command cmd;
    // Starts out true, so the test passes only if the parser clears it itself. A blank line is a
    // success without a command, not an error.
    bool isCommand = true;
    std::string error;
    EXPECT_TRUE(parseLine(line, cmd, isCommand, error)) << line;
    EXPECT_FALSE(isCommand) << line;
  }
}

TEST(ScriptParser, RejectsBadLinesWithAReason) {
  // Each bad line is paired with a part of the message it must give. Several rows sit just past a
  // limit: 18446744073709551616 is 2^64, and touch 10 is one above the last finger. A single
  // number after press is an unfinished point rather than a node path, and touch takes a path only
  // with down.
  const std::pair<const char*, const char*> cases[] = {
      {"jump 3", "unknown command"},
      {"profile-mark", "usage: profile-mark"},
      {"profile-mark \"two words\"", "usage: profile-mark"},
      {"\"wait\" 3", "unknown command"},
      {"wait", "usage: wait"},
      {"wait -1", ">= 0"},
      {"wait 1.5", "whole number"},
      {"wait 3 4", "usage: wait"},
      {"press 10", "usage: press"},
      {"press 10 abc", "not a number: 'abc'"},
      {"press 1 2 3", "usage: press"},
      {"move nan 2", "not a number"},
      {"drag 1 2 3 4", "usage: drag"},
      {"drag 1 2 3 4 0", ">= 1"},
      {"tap", "usage: tap"},
      {"key escape", "unknown key 'escape'"},
      {"wait-for \"x\"", "usage: wait-for"},
      {"wait-for \"x\" 0", ">= 1"},
      {"wait-for \"\" 5", "empty"},
      {"wait-for \"open 5", "unterminated quote"},
      {"wait-node a/b", "usage: wait-node"},
      {"expect-frame a 0", "frame must be"},
      {"expect-children a -1", "count must be"},
      {"expect-text a", "usage: expect-text"},
      {"store-get Tobbler3", "usage: store-get"},
      {"store-set Tobbler3 SCROE", "usage: store-set"},
      {"store-set Tobbler3 SCROE {bad", "not valid JSON"},
      {"expect-shot a.png", "usage: expect-shot"},
      {"expect-shot a.png 256", "tolerance must be"},
      {"expect-shot a.png -1", "tolerance must be"},
      {"expect-shot a.png 8 -5", "pixel count must be"},
      {"expect-shot a.png 8 5 6", "usage: expect-shot"},
      {"release now", "usage: release"},
      {"quit 1", "usage: quit"},
      {"scene title", "unknown scene"},
      {"monkey 7", "usage: monkey"},
      {"monkey -1 10", "seed must be"},
      {"monkey 18446744073709551616 10", "seed must be"},
      {"monkey 7 0", "event count must be"},
      {"lead-on", "usage: lead-on"},
      {"lead-on 30 skip", "skip names no step"},
      {"lead-on 30 skip 7x", "step must be"},
      {"stats now", "usage: stats"},
      {"touch 10 up", "touch id must be a whole number from 0 to 9"},
      {"touch -1 up", "touch id must be"},
      {"touch up", "usage: touch"},
      {"touch 1 down 900", "usage: touch"},
      {"touch 1 move main/up_ctrl", "usage: touch"},
      {"touch 1 up 3 4", "usage: touch"},
      {"touch 1 lift", "usage: touch"},
      {"touch 1 down 900 x", "not a number: 'x'"},
      {"expect-prop main/pet y", "usage: expect-prop"},
      {"expect-prop main/pet width 3", "unknown property 'width'"},
      {"expect-prop main/pet x 3 -1", "must not be negative"},
  };
  for (const auto& [line, reason] : cases) {
    SCOPED_TRACE(line);
    Command cmd;
    bool isCommand = false;
    std::string error;
    EXPECT_FALSE(parseLine(line, cmd, isCommand, error));
    // Only a fragment is looked for, so the wording around it may change without touching this
    // table.
    EXPECT_NE(error.find(reason), std::string::npos) << "error was: " << error;
  }
}

TEST(ScriptParser, StoreSetRefusesValuesTooDeepForTheStore) {
  Command cmd;
  bool isCommand = false;
  std::string error;
  // Arrays nested one level short of kMaxDepth; were the limit 4, this would build [[[]]]. The
  // closing brackets are counted before they are appended, so both halves are equally long.
  std::string fits(platform::LocalStore::kMaxDepth - 1, '[');
  fits += std::string(fits.size(), ']');
  EXPECT_TRUE(parseLine("store-set Tobbler3 deep " + fits, cmd, isCommand, error)) << error;
  // One more pair of brackets makes exactly kMaxDepth levels, which is already too many: the limit
  // itself is excluded.
  EXPECT_FALSE(parseLine("store-set Tobbler3 deep [" + fits + "]", cmd, isCommand, error));
  EXPECT_NE(error.find("nested deeper"), std::string::npos) << error;
  // Storing this would overflow the stack when the store is written.
  std::string huge = std::string(100000, '[') + std::string(100000, ']');
  // The parser has to survive this input as well, and answer with the same reason as for a value
  // one level too deep.
  EXPECT_FALSE(parseLine("store-set Tobbler3 deep " + huge, cmd, isCommand, error));
  EXPECT_NE(error.find("nested deeper"), std::string::npos) << error;
}

TEST(ScriptParser, ScriptNumbersLinesAndReportsEveryError) {
  auto script = parseScript("# demo\r\nwait 2\r\n\nbogus\npress 1 2\nwait x\nquit\n");
  ASSERT_EQ(script.commands.size(), 3u);
  EXPECT_EQ(script.commands[0].line, 2);
  // The carriage return of the Windows line ending is not part of the source, which would
  // otherwise spoil messages that quote it.
  EXPECT_EQ(script.commands[0].source, "wait 2");
  EXPECT_EQ(script.commands[1].line, 5);
  EXPECT_EQ(script.commands[2].name(), "quit");
  EXPECT_EQ(script.commands[2].line, 7);
  ASSERT_EQ(script.errors.size(), 2u);
  EXPECT_EQ(script.errors[0].line, 4);
  EXPECT_EQ(script.errors[0].source, "bogus");
  EXPECT_EQ(script.errors[1].line, 6);
  // One bad line is enough to make the script not ok, even though three commands were parsed.
  EXPECT_FALSE(script.ok());
}

// parseLine accepts a scene line by itself, as the table above shows; only parseScript knows what
// came before it. Comments do not count as commands, so a header may stand above the scene.
TEST(ScriptParser, SceneOnlyFirst) {
  EXPECT_TRUE(parseScript("# header\nscene demo\nwait 1\n").ok());
  auto late = parseScript("wait 1\nscene demo\n");
  ASSERT_EQ(late.errors.size(), 1u);
  EXPECT_EQ(late.errors[0].line, 2);
  EXPECT_EQ(late.errors[0].message, "scene must be the first command");
}

}  // namespace
