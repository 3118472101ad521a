/*
 * Feeds faulty manifests to ClipLibrary and checks the messages it collects and what still loads
 * beside the fault. Each test writes real files through TempArt, loads them and then reads
 * errors(), where a message starts with the file at fault, relative to the art folder. Faults that
 * fit in a single manifest sit in a table that drives one parameterised test. The tests after it
 * need several files, a reload or generated input too large for a table.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "TempArt.h"
#include "runtime/clips/ClipLibrary.h"

using runtime::ClipLibrary;

namespace {

// One row of the table. The members point at string literals, so copying a row is cheap and
// nothing has to be freed.
struct BrokenCase {
  // Also becomes the test's name, so two rows must still differ once everything but letters and
  // digits is turned into '_'.
  const char* what;
  const char* manifest;  // library.json
  const char* expected;  // one of the reported faults, whole
};

// Each manifest holds one fault; the message must name the file, symbol and field.
const BrokenCase kCases[] = {
    {"unknown child symbol", R"({"symbols": {"Bubble": {"frames": 3, "children": [{"symbol": "Foo"}]}}})",
     "library.json: symbol 'Bubble': children[0].symbol: unknown symbol 'Foo'"},
    {"frames of the wrong type", R"({"symbols": {"A": {"frames": "three"}}})",
     "library.json: symbol 'A': frames: must be a whole number from 1, not \"three\""},
    {"zero frames", R"({"symbols": {"A": {"frames": 0}}})",
     "library.json: symbol 'A': frames: must be a whole number from 1, not 0"},
    {"span before frame 1", R"({"symbols": {"A": {"frames": 2, "children": [{"svg": "shapes.svg", "span": [0, 3]}]}}})",
     "library.json: symbol 'A': children[0].span: [0,3] is outside 1..2"},
    {"span after the last frame",
     R"({"symbols": {"A": {"frames": 2, "children": [{"svg": "shapes.svg", "span": 3}]}}})",
     "library.json: symbol 'A': children[0].span: 3 is outside 1..2"},
    {"label outside the frames", R"({"symbols": {"A": {"frames": 2, "labels": {"end": 9}}}})",
     "library.json: symbol 'A': labels.end: frame 9 is outside 1..2"},
    {"a symbol containing itself", R"({"symbols": {"A": {"children": [{"symbol": "A"}]}}})",
     "library.json: symbol 'A': children[0].symbol: 'A' would contain itself (A > A)"},
    {"a cycle through another symbol",
     R"({"symbols": {"A": {"children": [{"symbol": "B"}]}, "B": {"children": [{"svg": "shapes.svg"}, {"symbol": "A"}]}}})",
     "library.json: symbol 'B': children[1].symbol: 'A' would contain itself (A > B > A)"},
    {"missing SVG file", R"({"symbols": {"A": {"children": [{"svg": "nope.svg"}]}}})",
     "library.json: symbol 'A': children[0].svg: no file 'nope.svg'"},
    {"missing element id", R"({"symbols": {"A": {"children": [{"svg": "shapes.svg", "id": "wheel"}]}}})",
     "library.json: symbol 'A': children[0].id: no element 'wheel' in 'shapes.svg'"},
    {"missing id of a drawing symbol", R"({"symbols": {"A": {"kind": "graphic", "svg": "shapes.svg", "id": "wheel"}}})",
     "library.json: symbol 'A': id: no element 'wheel' in 'shapes.svg'"},
    {"SVG path leaving the art folder", R"({"symbols": {"A": {"children": [{"svg": "../secret.svg"}]}}})",
     "library.json: symbol 'A': children[0].svg: '../secret.svg' lies outside the art folder"},
    {"absolute SVG path", R"({"symbols": {"A": {"children": [{"svg": "/etc/passwd"}]}}})",
     "library.json: symbol 'A': children[0].svg: '/etc/passwd' must be a path relative to the manifest"},
    {"child with two sources", R"({"symbols": {"A": {"children": [{"symbol": "B", "svg": "shapes.svg"}]}}})",
     "library.json: symbol 'A': children[0]: needs exactly one of 'symbol', 'svg' or 'text'"},
    {"misspelt transform member", R"({"symbols": {"A": {"children": [{"svg": "shapes.svg", "scalex": 2}]}}})",
     "library.json: symbol 'A': children[0].scalex: unknown member"},
    {"transform of the wrong type", R"({"symbols": {"A": {"children": [{"svg": "shapes.svg", "x": "10"}]}}})",
     "library.json: symbol 'A': children[0].x: must be a number, not \"10\""},
    {"unknown ease", R"({"symbols": {"A": {"frames": 5, "children": [{"svg": "shapes.svg", "tween": "bouncy"}]}}})",
     "library.json: symbol 'A': children[0].tween: unknown ease \"bouncy\" (linear, quadIn, quadOut, "
     "quadInOut, quintOut, backOut, elasticOut, sineInOut)"},
    {"keys out of order",
     R"({"symbols": {"A": {"frames": 9, "children": [{"svg": "shapes.svg",
         "keys": [{"frame": 5, "x": 1}, {"frame": 4, "x": 2}]}]}}})",
     "library.json: symbol 'A': children[0].keys[1].frame: frame 4 must come after frame 5 and within the span 1..9"},
    {"unknown kind", R"({"symbols": {"A": {"kind": "movie"}}})",
     "library.json: symbol 'A': kind: must be \"clip\", \"button\" or \"graphic\", not \"movie\""},
    {"button without an up look", R"({"symbols": {"A": {"kind": "button", "frames": 2, "labels": {"_over": 2}}}})",
     "library.json: symbol 'A': labels: a button needs the label '_up'; frame 1 is used"},
    {"bad text colour", R"({"symbols": {"A": {"children": [{"text": {"color": "blue-ish"}}]}}})",
     "library.json: symbol 'A': children[0].text.color: must be a colour \"#RRGGBB\", not \"blue-ish\""},
    {"sound on a frame that does not exist", R"({"symbols": {"A": {"frames": 2, "sounds": {"7": "pop"}}}})",
     "library.json: symbol 'A': sounds.7: frame 7 is outside 1..2"},
    {"missing include", R"({"include": ["cars.json"]})", "library.json: include[0]: no file 'cars.json'"},
    {"manifest that is not an object", R"([1, 2])", "library.json: the manifest must be a JSON object"},
    {"number beyond a double", R"({"symbols": {"A": {"frames": 1e400}}})",
     "library.json: invalid JSON: number overflow parsing '1e400'"},
};

// Holds no state: each row gets its own art folder and library inside the test body.
class ClipManifestErrors : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(ClipManifestErrors, NamesFileSymbolAndField) {
  TempArt art;
  art.write("shapes.svg", TempArt::kShapes);
  // Lands beside the art folder, not in it. The file has to exist, so that the row with
  // "../secret.svg" is refused for where the path leads and not for a missing file.
  art.write("../secret.svg", TempArt::kShapes);
  ClipLibrary lib;
  EXPECT_FALSE(lib.load(art.write("library.json", GetParam().manifest)));
  const auto& errors = lib.errors();
  // Searches instead of comparing the whole list, so a row passes when its message stands among
  // others. std::string is compared with the char pointer by content.
  EXPECT_NE(std::find(errors.begin(), errors.end(), GetParam().expected), errors.end())
      << "expected: " << GetParam().expected << "\nreported:\n"
      << ::testing::PrintToString(errors);
}

// googletest accepts only letters, digits and '_' in these names, so "span before frame 1" becomes
// "span_before_frame_1". The cast matters because isalnum is undefined for negative char values.
INSTANTIATE_TEST_SUITE_P(Table, ClipManifestErrors, ::testing::ValuesIn(kCases), [](const auto& param) {
  std::string n = param.param.what;
  for (char& c : n)
    if (!isalnum(static_cast<unsigned char>(c))) c = '_';
  return n;
});

// A name longer than the file system takes makes its calls fail: a fault, never a throw.
TEST(ClipManifestFaults, PathsTheFileSystemRefusesAreFaults) {
  TempArt art;
  art.write("shapes.svg", TempArt::kShapes);
  // Longer than the 255 bytes that common file systems allow for one name.
  const std::string longName(300, 'n');
  ClipLibrary lib;
  // Uses the long name twice, as an include and as a child's svg, since each is looked up on its
  // own and must give its own fault.
  EXPECT_FALSE(lib.load(art.write("library.json", R"({"include": [")" + longName +
                                                      R"(.json"], "symbols": {"A": )"
                                                      R"({"children": [{"svg": ")" +
                                                      longName + R"(.svg"}]}}})")));
  // The part after the colon is the system's own text for this error, so the check depends on the
  // platform's wording.
  const std::string reached = "cannot be reached: File name too long";
  for (const std::string field : {"library.json: include[0]: '", "library.json: symbol 'A': children[0].svg: '"}) {
    // The long name stands between the two known parts, so the message is matched by its start
    // (rfind at position 0) and by the reason it contains.
    EXPECT_NE(std::find_if(
                  lib.errors().begin(), lib.errors().end(),
                  [&](const std::string& e) { return e.rfind(field, 0) == 0 && e.find(reached) != std::string::npos; }),
              lib.errors().end())
        << field << "\n"
        << ::testing::PrintToString(lib.errors());
  }
}

TEST(ClipManifestFaults, InvalidJsonNamesTheLineAndTheRestStillLoads) {
  TempArt art;
  art.write("shapes.svg", TempArt::kShapes);
  // The stray comma in {,} is on the third line of the text, which is the line the message must
  // name.
  art.write("broken.json", "{\n  \"symbols\": {\n    \"X\": {,}\n  }\n}\n");
  art.write("good.json", R"({"symbols": {"Good": {"kind": "graphic", "svg": "shapes.svg", "id": "dot"}}})");
  ClipLibrary lib;
  lib.load(art.write("library.json", R"({"include": ["broken.json", "good.json"]})"));
  // Exactly one fault: the broken include must not bring others with it, and the checks below need
  // an element 0.
  ASSERT_EQ(lib.errors().size(), 1u);
  EXPECT_TRUE(lib.errors()[0].starts_with("broken.json: invalid JSON: ")) << lib.errors()[0];
  // Only the start and the line number are fixed here; the rest of the parser's wording is left
  // free.
  EXPECT_NE(lib.errors()[0].find("line 3"), std::string::npos) << lib.errors()[0];
  EXPECT_TRUE(lib.has("Good"));
  EXPECT_FALSE(lib.has("X"));
}

TEST(ClipManifestFaults, FaultInAnIncludedFileNamesThatFileAndKeepsTheSoundParts) {
  TempArt art;
  art.write("shapes.svg", TempArt::kShapes);
  // Paths in an included file are relative to that file: from area/, "../shapes.svg" is the art
  // folder's own shapes.svg. A ".." is thus accepted as long as the result stays inside the art
  // folder.
  art.write("area/cars.json", R"({"symbols": {"Car": {"frames": 2, "children": [
      {"name": "body", "svg": "../shapes.svg"}, {"name": "wheel", "symbol": "Wheel"}]}}})");
  ClipLibrary lib;
  lib.load(art.write("library.json", R"({"include": ["area/cars.json"]})"));
  // Compares the whole list, so the good "../shapes.svg" child must give no message.
  EXPECT_EQ(lib.errors(),
            std::vector<std::string>{"area/cars.json: symbol 'Car': children[1].symbol: unknown symbol 'Wheel'"});
  auto car = lib.createClip("Car");
  ASSERT_TRUE(car);
  EXPECT_TRUE(car->getChildByName("body"));
  // Only the child with the unknown symbol is dropped; the Car and its other child are still
  // built.
  EXPECT_FALSE(car->getChildByName("wheel"));
}

TEST(ClipManifestFaults, DuplicateNamesAndIncludeCyclesAreReportedOnce) {
  TempArt art;
  art.write("a.json", R"({"include": ["b.json"], "symbols": {"Same": {}}})");
  art.write("b.json", R"({"include": ["a.json"], "symbols": {"Same": {"frames": 2}}})");
  ClipLibrary lib;
  // a.json is read first and includes b.json before its own symbols count. b.json asks for a.json
  // again, which is the cycle, and then defines Same. Back in a.json, Same is already taken. The
  // second "a.json" in this list adds no message.
  lib.load(art.write("library.json", R"({"include": ["a.json", "a.json"]})"));
  EXPECT_EQ(lib.errors(), (std::vector<std::string>{
                              "a.json: include cycle, not read again",
                              "a.json: symbol 'Same': name: already defined in b.json; this one is ignored",
                          }));
  ASSERT_NE(lib.info("Same"), nullptr);
  // Two frames is the definition in b.json, so the first one registered wins.
  EXPECT_EQ(lib.info("Same")->frames, 2);
}

TEST(ClipManifestFaults, ANumberBeyondADoubleIsReportedOnReloadAndTheArtKept) {
  TempArt art;
  art.write("shapes.svg", TempArt::kShapes);
  const auto manifest = art.write("library.json", R"({"symbols": {"Dot": {"kind": "graphic", "svg": "shapes.svg"}}})");
  ClipLibrary lib;
  ASSERT_TRUE(lib.load(manifest));
  // The largest double is about 1.8e308, so 1e400 does not fit and the file fails while parsing,
  // before its fields are looked at.
  art.write("library.json", R"({"symbols": {"Dot": {"kind": "graphic", "svg": "shapes.svg", "x": 1e400}}})");
  EXPECT_FALSE(lib.reload());
  ASSERT_FALSE(lib.errors().empty());
  // Checks the first message only, since a failed reload may add its own note after it.
  EXPECT_EQ(lib.errors()[0], "library.json: invalid JSON: number overflow parsing '1e400'");
  // Dot comes from the first load, which the failed reload must leave in place.
  EXPECT_TRUE(lib.has("Dot"));
}

// Reading and building recurse per level; each kind of nesting is cut at its limit, said
// in a fault, and what lies within the limits still loads.
TEST(ClipManifestFaults, NestingBeyondItsLimitIsCutAndReported) {
  TempArt art;
  art.write("shapes.svg", TempArt::kShapes);
  // JSON 100 000 deep in one file.
  art.write("deep.json",
            R"({"symbols": {"Deep": {"frames": )" + std::string(100000, '[') + std::string(100000, ']') + "}}}");
  // 20 000 symbols, each holding the next.
  std::string chain = R"({"symbols": {)";
  // S0 holds S1, S1 holds S2 and so on; S19999, the last, holds a drawing and ends the chain.
  for (int i = 0; i < 20000; ++i)
    chain += "\"S" + std::to_string(i) + "\": {\"children\": [" +
             (i + 1 < 20000 ? "{\"symbol\": \"S" + std::to_string(i + 1) + "\"}" : "{\"svg\": \"shapes.svg\"}") + "]},";
  // Each symbol is written with a trailing comma. The last comma is overwritten by the brace that
  // closes "symbols", and the brace added on writing closes the whole object.
  chain.back() = '}';
  art.write("chain.json", chain + "}");
  // 4 000 files, each including the next.
  for (int i = 0; i < 4000; ++i)
    art.write("inc/" + std::to_string(i) + ".json",
              i + 1 < 4000 ? R"({"include": [")" + std::to_string(i + 1) + R"(.json"]})" : "{}");
  ClipLibrary lib;
  // Loads all three kinds of nesting at once, so a cut in one must not keep the others from being
  // read and reported.
  EXPECT_FALSE(lib.load(art.write("library.json", R"({"include": ["deep.json", "chain.json", "inc/0.json"]})")));
  auto reported = [&](const std::string& text) {
    return std::any_of(lib.errors().begin(), lib.errors().end(),
                       [&](const std::string& e) { return e.find(text) != std::string::npos; });
  };
  EXPECT_TRUE(reported("deep.json: nested deeper than 64")) << ::testing::PrintToString(lib.errors());
  // library.json is level 1 and inc/0.json level 2, so inc/30.json is level 32, the last one read,
  // and inc/31.json the first beyond the limit.
  EXPECT_TRUE(reported("inc/31.json: not read: includes nested more than 32 deep"));
  EXPECT_TRUE(reported("symbols nested more than 64 deep"));
  // The file nested too deep is dropped as a whole, so its symbol is not registered.
  EXPECT_FALSE(lib.has("Deep"));

  // Every symbol of the chain builds, none deeper than the limit.
  for (const char* name : {"S0", "S19999"}) {
    // S0 has the longest chain below it and S19999 just its drawing, so both ends are tried.
    auto clip = lib.createClip(name);
    ASSERT_TRUE(clip) << name;
    int depth = 1;
    // Goes down through the first child. The cast gives null for a child that is not a MovieClip,
    // which ends the walk after that child has been counted: S19999 with its drawing gives depth
    // 2.
    for (auto node = clip; node && node->numChildren() > 0; ++depth)
      node = std::dynamic_pointer_cast<runtime::MovieClip>(node->getChildAt(0));
    EXPECT_LE(depth, 64) << name;
  }
}

TEST(ClipManifestFaults, MissingManifestIsReportedNotThrown) {
  TempArt art;
  ClipLibrary lib;
  // TempArt makes the folder but writes nothing, so only the file is missing.
  EXPECT_FALSE(lib.load(art.dir() / "library.json"));
  EXPECT_EQ(lib.errors(), std::vector<std::string>{"library.json: cannot read the file"});
  // After a failed first load the library has no symbols, yet it can still be asked and answers
  // with null.
  EXPECT_EQ(lib.create("Anything"), nullptr);
}

}  // namespace

// A start-up load only looks for the files: the elements were checked when the game was
// built, so a missing element shows in a full check, not in a files-only one.
TEST(ClipManifestFaults, AFilesOnlyLoadLeavesTheElementsToTheFullCheck) {
  TempArt art;
  art.write("shapes.svg", TempArt::kShapes);
  const auto manifest = art.write("library.json", R"({"symbols": {
      "A": {"children": [{"svg": "shapes.svg", "id": "wheel"}]},
      "B": {"children": [{"svg": "nope.svg"}]}}})");
  const std::string noElement = "library.json: symbol 'A': children[0].id: no element 'wheel' in 'shapes.svg'";
  const std::string noFile = "library.json: symbol 'B': children[0].svg: no file 'nope.svg'";
  // Two libraries read the same manifest, so the messages of one load cannot mix with those of the
  // other.
  ClipLibrary quick, full;
  EXPECT_FALSE(quick.load(manifest, ClipLibrary::ArtCheck::FilesOnly));
  // The whole list is compared: the missing file is still a fault here, and the missing element
  // must not appear.
  EXPECT_EQ(quick.errors(), std::vector<std::string>{noFile});
  EXPECT_FALSE(full.load(manifest));
  EXPECT_NE(std::find(full.errors().begin(), full.errors().end(), noElement), full.errors().end());
}
