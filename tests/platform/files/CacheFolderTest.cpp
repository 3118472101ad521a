// The cache place within its bound: the least recently used files go first, a read marks a
// file used, and nothing outside the folder is touched through a link.
#include "platform/files/CacheFolder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>

#include "platform/files/FileIo.h"
#include "platform/files/LocalFiles.h"
#include "platform/support/TempFolder.h"

namespace {

using namespace platform;
using platformtest::TempFolder;
namespace fs = std::filesystem;

class CacheFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    setDataDir(data.path());
    root = placeRoot(Place::Cache);
  }
  void TearDown() override { setDataDir(""); }
  // A file of `bytes` bytes, last used `age` minutes ago.
  void put(const std::string& relative, std::size_t bytes, int age) {
    const std::string path = root + "/" + relative;
    fs::create_directories(fs::path(path).parent_path());
    ASSERT_TRUE(writeBytesAtomic(path, std::string(bytes, 'x')));
    fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::minutes(age));
  }
  bool has(const std::string& relative) const { return fs::exists(fs::symlink_status(root + "/" + relative)); }

  TempFolder data;
  std::string root;
};

TEST_F(CacheFolder, TheLeastRecentlyUsedGoUntilTheRestFitAndTheirEmptiedFoldersWithThem) {
  put("list.jsn", 100, 1);
  put("cat/1/1/ico.ibm", 1000, 50);
  put("cat/1/2/ico.ibm", 1000, 40);
  put("cat/2/3/ico.ibm", 1000, 30);
  put("cat/2/4/ico.ibm", 1000, 20);
  // Read through the file service: the oldest is now the most recently used.
  ASSERT_TRUE(readLocalFile(LocalFile::in(Place::Cache, "cat/1/1/ico.ibm"), FileKind::CachedPicture));

  const CacheTrim trim = trimCacheFolder(root, 2200);
  EXPECT_EQ(trim.bytesBefore, 4100u);
  EXPECT_EQ(trim.bytesAfter, 2100u);
  EXPECT_EQ(trim.filesRemoved, 2);
  EXPECT_FALSE(has("cat/1/2/ico.ibm"));
  EXPECT_FALSE(has("cat/2/3"));  // emptied, and gone
  EXPECT_TRUE(has("cat/1/1/ico.ibm"));
  EXPECT_TRUE(has("cat/2/4/ico.ibm"));
  EXPECT_TRUE(has("list.jsn"));
  EXPECT_NE(describe(trim, root).find("removed 2 entries, 4100 bytes down to 2100"), std::string::npos);

  // Within the bound nothing goes.
  EXPECT_EQ(trimCacheFolder(root, 2200).filesRemoved, 0);
  EXPECT_TRUE(describe(trimCacheFolder(root, 2200), root).empty());
}

TEST_F(CacheFolder, NothingOutsideIsReachedThroughALinkAndWhatTheCacheNeverMakesGoesFirst) {
  TempFolder outside;
  ASSERT_TRUE(writeBytesAtomic(outside / "precious", std::string(5000, 'p')));
  put("cat/1/1/ico.ibm", 100, 10);
  fs::create_directory_symlink(outside.path(), root + "/cat/elsewhere");
  fs::create_symlink(outside / "precious", root + "/cat/1/1/link");
  ASSERT_EQ(::mkfifo((root + "/cat/fifo").c_str(), 0600), 0);

  const CacheTrim trim = trimCacheFolder(root, 1000);
  EXPECT_EQ(trim.bytesBefore, 100u);  // links are not followed to count what they point to
  EXPECT_EQ(trim.filesRemoved, 3);
  EXPECT_FALSE(has("cat/elsewhere"));
  EXPECT_FALSE(has("cat/1/1/link"));
  EXPECT_FALSE(has("cat/fifo"));
  EXPECT_TRUE(has("cat/1/1/ico.ibm"));
  EXPECT_EQ(platformtest::fileBytes(outside / "precious"), std::string(5000, 'p'));
  EXPECT_EQ(trimCacheFolder(data / "no-such-folder", 0).filesRemoved, 0);
}

}  // namespace
