/*
 * Builds a throwaway install tree in the temp folder and checks that the data folders are found
 * from the binary's path, and that an empty path, a wrong place or a missing file gives no result.
 */
#include "app/InstallPaths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// An install tree as the package lays it out, PREFIX/games + PREFIX/share/games/carwash,
// with the files the lookup asks for.
class InstallPathsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "carwash-install-XXXXXX").string();
    // mkdtemp writes the unique name over the X's, so it needs a mutable buffer.
    prefix = mkdtemp(pattern.data());
    fs::create_directories(prefix / "games");
    fs::create_directories(prefix / "share/games/carwash/assets/art");
    fs::create_directories(prefix / "share/games/carwash/sounds");
    std::ofstream(prefix / "share/games/carwash/assets/art/library.json") << "{}";
    std::ofstream(prefix / "share/games/carwash/sounds/sounds.txt") << "pop\n";
  }
  void TearDown() override { fs::remove_all(prefix); }
  fs::path prefix;
};

TEST_F(InstallPathsTest, FindsTheShareFolderBesideTheBinary) {
  // No binary is ever created there: the lookup has to work from the path alone.
  auto data = app::installedData((prefix / "games/carwash").string());
  ASSERT_TRUE(data);
  EXPECT_EQ(data->assetDir, (prefix / "share/games/carwash/assets").string());
  EXPECT_EQ(data->soundDir, (prefix / "share/games/carwash/sounds").string());
}

TEST_F(InstallPathsTest, AnIncompleteOrMissingTreeLeavesTheBuildFolders) {
  EXPECT_FALSE(app::installedData(""));
  EXPECT_FALSE(app::installedData((prefix / "share/games/carwash/carwash").string()));  // not in PREFIX/games
  // The sounds folder itself stays, so this shows that its list file is required too.
  fs::remove(prefix / "share/games/carwash/sounds/sounds.txt");
  EXPECT_FALSE(app::installedData((prefix / "games/carwash").string()));
}

TEST(RunningExecutable, IsThisTestProgram) { EXPECT_TRUE(fs::is_regular_file(app::runningExecutable())); }

}  // namespace
