/*
 * Checks that the data folders are found from the path of the binary, using a throwaway install
 * tree, and that a tree with a part missing yields nothing.
 */
#include "app/InstallPaths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// An install tree PREFIX/bin + PREFIX/share/carwash, with the files the lookup asks for.
class InstallPathsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the unique name over the X's, so the pattern must be a writable string.
    std::string pattern = (fs::temp_directory_path() / "carwash-install-XXXXXX").string();
    prefix = mkdtemp(pattern.data());
    fs::create_directories(prefix / "bin");
    fs::create_directories(prefix / "share/carwash/assets/art");
    fs::create_directories(prefix / "share/carwash/sounds");
    std::ofstream(prefix / "share/carwash/assets/art/library.json") << "{}";
    std::ofstream(prefix / "share/carwash/sounds/sounds.txt") << "pop\n";
  }
  void TearDown() override { fs::remove_all(prefix); }
  fs::path prefix;
};

TEST_F(InstallPathsTest, FindsTheShareFolderBesideTheBinary) {
  auto data = app::installedData((prefix / "bin/carwash").string());
  ASSERT_TRUE(data);
  EXPECT_EQ(data->assetDir, (prefix / "share/carwash/assets").string());
  EXPECT_EQ(data->soundDir, (prefix / "share/carwash/sounds").string());
}

TEST_F(InstallPathsTest, AnIncompleteOrMissingTreeLeavesTheBuildFolders) {
  EXPECT_FALSE(app::installedData(""));
  EXPECT_FALSE(app::installedData((prefix / "share/carwash/carwash").string()));  // not in PREFIX/bin
  // The sounds folder itself stays, so the lookup has to ask for the file in it.
  fs::remove(prefix / "share/carwash/sounds/sounds.txt");
  EXPECT_FALSE(app::installedData((prefix / "bin/carwash").string()));
}

// This asks for a regular file at the returned path and does not compare its name.
TEST(RunningExecutable, IsThisTestProgram) { EXPECT_TRUE(fs::is_regular_file(app::runningExecutable())); }

}  // namespace
