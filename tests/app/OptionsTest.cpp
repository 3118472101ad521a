/*
 * Checks the command line parser and the preparation of the data folder. The parser tests pass
 * argument lists built by argv() and compare the filled Options or the error text, including
 * options handed on to a callback. The data folder tests work on real folders under a temp root
 * and pin down when existing content may be deleted.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/DataDir.h"
#include "app/Options.h"

namespace {

using app::Options;
using app::parseOptions;

// Puts a program name first, as in main's arguments, so the options start at index 1.
std::vector<std::string> argv(std::initializer_list<const char*> rest) {
  std::vector<std::string> v{"carwash"};
  v.insert(v.end(), rest.begin(), rest.end());
  return v;
}

TEST(Options, ReadsEveryOption) {
  Options o;
  std::string error;
  // Must be a real folder with the game's sounds, since the parser refuses others, as the
  // rejection cases below show.
  const std::string sounds = std::string(CARWASH_BUILD_DIR) + "/sounds";  // what the build made
  // Covers both ways to give a value: as the next argument and after an equals sign.
  ASSERT_TRUE(
      parseOptions(argv({"--headless", "--script", "s.txt", "--data-dir=/tmp/d", "--seed", "42", "--fps", "30",
                         "--fresh-data", "--sound-dir", sounds.c_str(), "--shot-scale", "0.5", "--demo", "--offline"}),
                   o, error))
      << error;
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.script, "s.txt");
  EXPECT_EQ(o.dataDir, "/tmp/d");
  EXPECT_EQ(o.seed, 42u);
  EXPECT_EQ(o.fps, 30.0);
  EXPECT_TRUE(o.freshData);
  EXPECT_EQ(o.soundDir, sounds);
  EXPECT_EQ(o.shotScale, 0.5);
  EXPECT_TRUE(o.demo);
  EXPECT_TRUE(o.offline);

  Options v;
  // --script without --headless is otherwise an error, so success here shows that --version lifts
  // that rule.
  ASSERT_TRUE(parseOptions(argv({"--version", "--script", "s.txt"}), v, error)) << error;  // alone, like --help
  EXPECT_TRUE(v.version);

  Options w;
  ASSERT_TRUE(parseOptions(argv({"--window-size", "1600x500", "--window-shot", "w.png"}), w, error)) << error;
  EXPECT_EQ(w.windowWidth, 1600);
  EXPECT_EQ(w.windowHeight, 500);
  EXPECT_EQ(w.windowShot, "w.png");
}

TEST(Options, RejectsWhatCannotRun) {
  // Each second entry is a fragment that the error must contain, not the whole message.
  const std::pair<std::vector<std::string>, const char*> cases[] = {
      {argv({"--bogus"}), "unknown option '--bogus'"},
      {argv({"--seed"}), "needs a value"},
      {argv({"--seed", "-1"}), "--seed"},
      {argv({"--seed", "12x"}), "--seed"},
      {argv({"--fps", "0"}), "--fps"},
      {argv({"--fps", "fast"}), "--fps"},
      {argv({"--shot-scale", "0"}), "--shot-scale"},
      {argv({"--headless"}), "--headless needs --script"},
      {argv({"--script", "s.txt"}), "only with --headless"},
      {argv({"--fresh-data"}), "--fresh-data needs --data-dir"},
      {argv({"--demo=yes"}), "takes no value"},
      {argv({"--version=2"}), "takes no value"},
      {argv({"--data-dir="}), "needs a value"},
      {argv({"--window-size", "800"}), "--window-size"},
      {argv({"--window-size", "800x10"}), "--window-size"},
      {argv({"--window-size", "800x600x2"}), "--window-size"},
      {argv({"--headless", "--script", "s", "--window-shot", "w.png"}), "--window-shot needs the window"},
      {argv({"--sound-dir", "/nonexistent"}), "--sound-dir needs a folder of the game's sounds"},
      {argv({"--sound-dir", CARWASH_TEST_DATA}), "--sound-dir needs a folder of the game's sounds"},
  };
  for (const auto& [args, reason] : cases) {
    // Fresh for each case, so an earlier error text cannot satisfy a later check.
    Options o;
    std::string error;
    EXPECT_FALSE(parseOptions(args, o, error)) << args.back();
    EXPECT_NE(error.find(reason), std::string::npos) << args.back() << ": " << error;
  }
}

TEST(Options, OffersUnknownOptionsToTheSettings) {
  std::vector<std::string> seen;
  // The return value tells the parser how many arguments were used: 2 for the option and its
  // value, 0 for an option that is not known here, and -1 for a failure described in `error`.
  auto extra = [&](const std::vector<std::string>& args, std::size_t i, std::string& error) -> int {
    if (args[i] == "--promo-api-url" && i + 1 < args.size()) {
      seen.push_back(args[i + 1]);
      return 2;
    }
    if (args[i] == "--promo-api-url") {
      error = "--promo-api-url needs a value";
      return -1;
    }
    return 0;
  };
  Options o;
  std::string error;
  ASSERT_TRUE(parseOptions(argv({"--promo-api-url", "http://127.0.0.1:9/", "--demo"}), o, error, extra)) << error;
  EXPECT_EQ(seen, std::vector<std::string>{"http://127.0.0.1:9/"});
  // --demo follows the value, so this shows that parsing resumed after both used arguments.
  EXPECT_TRUE(o.demo);
  EXPECT_FALSE(parseOptions(argv({"--promo-api-url"}), o, error, extra));
  // The callback's own message must come through unchanged.
  EXPECT_EQ(error, "--promo-api-url needs a value");
  // The callback returns 0 here, so the option stays unknown and parsing fails.
  EXPECT_FALSE(parseOptions(argv({"--nope"}), o, error, extra));
}

// Gives each test a root named after the seed and the test, so tests do not see each other's
// files. The root is only removed in SetUp, not created, which lets a test start from a missing
// folder.
class DataDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = std::filesystem::temp_directory_path() /
           ("carwash-datadir-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(root);
  }
  void TearDown() override { std::filesystem::remove_all(root); }
  std::filesystem::path root;
};

TEST_F(DataDirTest, FreshEmptiesOnlyFoldersItMade) {
  std::string error;
  const auto dir = root / "data";
  // The folder does not exist yet, so asking for a fresh one has to create it and make it ours.
  ASSERT_TRUE(app::prepareDataDir(dir.string(), true, error)) << error;
  std::filesystem::create_directories(dir / "stores");
  std::ofstream(dir / "stores" / "Tobbler3.json") << "{}";
  // Without the fresh flag the stored file must survive.
  ASSERT_TRUE(app::prepareDataDir(dir.string(), false, error)) << error;
  EXPECT_TRUE(std::filesystem::exists(dir / "stores" / "Tobbler3.json"));
  ASSERT_TRUE(app::prepareDataDir(dir.string(), true, error)) << error;
  EXPECT_FALSE(std::filesystem::exists(dir / "stores"));
  // The marker has to be there after emptying, or the next fresh run would be refused.
  EXPECT_TRUE(std::filesystem::exists(dir / app::kDataDirMarker));
}

TEST_F(DataDirTest, RefusesToEmptyAForeignFolder) {
  std::string error;
  const auto dir = root / "documents";
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "letter.txt") << "keep me";
  // Used once without --fresh-data: it must not become ours to empty later.
  ASSERT_TRUE(app::prepareDataDir(dir.string(), false, error)) << error;
  EXPECT_FALSE(app::prepareDataDir(dir.string(), true, error));
  EXPECT_NE(error.find("refusing"), std::string::npos) << error;
  // A refusal must come before anything is deleted.
  EXPECT_TRUE(std::filesystem::exists(dir / "letter.txt"));
}

TEST_F(DataDirTest, AFileIsNoDataFolder) {
  std::string error;
  std::filesystem::create_directories(root);
  std::ofstream(root / "file") << "x";
  // The path exists but is a regular file, so it fails even without asking for a fresh folder.
  EXPECT_FALSE(app::prepareDataDir((root / "file").string(), false, error));
  EXPECT_NE(error.find("not a folder"), std::string::npos);
}

}  // namespace
