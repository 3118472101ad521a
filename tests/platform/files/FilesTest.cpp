// Where the app's files live, names from outside kept inside their folder, atomic
// writes, and the UTF string file layout with its limits.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "platform/files/FileIo.h"
#include "platform/files/LocalFiles.h"
#include "platform/files/Paths.h"
#include "platform/files/UtfStringFile.h"
#include "platform/support/TempFolder.h"

namespace {

using namespace platform;
using platformtest::fileBytes;
using platformtest::TempFolder;

// The tests cover how names become paths, how bytes replace a file, and how a string file is laid
// out and refused. Tests that need real places use a fixture that points the process-wide data
// folder at a temporary one before each test, since placeRoot and placePath build on it. The
// string tests then go from the encoder in memory up to files read back through the file service.
class FilesWithDataDir : public ::testing::Test {
 protected:
  void SetUp() override { setDataDir(tmp.path()); }
  void TearDown() override { setDataDir(""); }
  TempFolder tmp;
};

TEST(SafeJoin, NamesThatCouldLeaveTheFolderAreRefused) {
  // safeJoin takes one plain name, so both kinds of slash are refused, as is an embedded NUL, at
  // which a C path would end early. The explicit length 8 keeps that NUL in the string.
  const std::string refused[] = {
      "", ".", "..", "/etc/passwd", "../up", "a/b", "sub/..", "..\\win", "a\\b", std::string("ico\0.ibm", 8), "/"};
  for (const auto& name : refused) EXPECT_FALSE(safeJoin("/data/cache", name)) << "refused: " << name;
  // Only the exact names . and .. are special; ..hidden merely starts with dots and is fine.
  const std::string accepted[] = {"ico.ibm", "..hidden", "list.str", "42_17", "a b"};
  for (const auto& name : accepted) {
    auto joined = safeJoin("/data/cache", name);
    ASSERT_TRUE(joined) << name;
    EXPECT_EQ(*joined, "/data/cache/" + name);
  }
}

TEST_F(FilesWithDataDir, EveryPlaceLivesUnderTheDataFolder) {
  std::set<std::string> roots;
  for (Place p : {Place::App, Place::Cache, Place::Shared, Place::OldDocuments, Place::OldHome}) {
    // rfind with position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(placeRoot(p).rfind(tmp.path() + "/", 0), 0u) << placeRoot(p);
    roots.insert(placeRoot(p));
  }
  EXPECT_EQ(roots.size(), 5u);  // each its own folder
  // Unlike safeJoin, placePath accepts subfolders, but still refuses a .. step, an absolute path
  // and a trailing slash.
  EXPECT_EQ(placePath(Place::Shared, "quorvelinstalledList/installedGames.str"),
            placeRoot(Place::Shared) + "/quorvelinstalledList/installedGames.str");
  EXPECT_FALSE(placePath(Place::App, "a/../../etc"));
  EXPECT_FALSE(placePath(Place::App, "/abs"));
  EXPECT_FALSE(placePath(Place::App, "dir/"));
}

TEST_F(FilesWithDataDir, AtomicWriteReplacesWholeAndLeavesNoTemporaryFiles) {
  std::string folder = tmp / "cache";
  ASSERT_TRUE(makeFolders(folder + "/deep/er"));
  std::string path = folder + "/file.bin";
  std::string bytes("a\0b\xff", 4);
  ASSERT_TRUE(writeBytesAtomic(path, bytes));
  ASSERT_TRUE(writeBytesAtomic(path, bytes + bytes));
  EXPECT_EQ(fileBytes(path), bytes + bytes);
  // The two writes above must leave just the file and the folder; a leftover temporary name would
  // show up in this list.
  EXPECT_EQ(listFolder(folder), (std::vector<std::string>{"deep", "file.bin"}));
  EXPECT_TRUE(listFolder(folder + "/none").empty());
}

TEST(UtfString, LayoutIsABigEndianByteCountThenUtf8) {
  // The text is 1 + 2 + 5 + 300 = 308 bytes, which is 0x0134, hence the header bytes 01 and 34.
  // Counting letters would give 307.
  std::string text = "W\xc3\xa4sche " + std::string(300, 'x');  // one 2-byte letter: 308 bytes
  std::string bytes;
  ASSERT_TRUE(encodeUtfString(text, bytes));
  ASSERT_EQ(bytes.size(), text.size() + 2);
  EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 0x01);
  EXPECT_EQ(static_cast<unsigned char>(bytes[1]), 0x34);
  std::string back;
  // The decoder reads as many bytes as the header counts and ignores what follows.
  ASSERT_TRUE(decodeUtfString(bytes + "trailing", back));
  EXPECT_EQ(back, text);
  ASSERT_TRUE(encodeUtfString("", bytes));
  EXPECT_EQ(bytes, std::string("\0\0", 2));
}

TEST_F(FilesWithDataDir, UtfStringFileRoundTripsAtTheLimitAndRefusesLongerWithoutCutting) {
  const LocalFile file{tmp.path(), "installedGames.str"};
  // The limit comes from the two-byte count, whose largest value is 65535; one more byte could not
  // be written down.
  std::string longest(kUtfStringMaxBytes, 'k');
  ASSERT_TRUE(writeLocalUtfString(file, longest));
  EXPECT_EQ(readLocalUtfString(file).bytes, longest);

  Status tooLong = writeLocalUtfString(file, longest + "k");
  EXPECT_FALSE(tooLong);
  EXPECT_NE(tooLong.error.find("65535"), std::string::npos) << tooLong.error;
  EXPECT_EQ(readLocalUtfString(file).bytes, longest) << "the old file stays";
  EXPECT_FALSE(writeLocalUtfString(file, "bad \xff utf"));
  // The same layout through a plain path, for files outside the app's folders.
  ASSERT_TRUE(writeUtfStringFile(tmp / "plain.str", "abc"));
  EXPECT_EQ(fileBytes(tmp / "plain.str"), std::string("\0\3abc", 5));
}

TEST_F(FilesWithDataDir, CutOrBrokenUtfStringFilesReadAsErrors) {
  std::string good;
  ASSERT_TRUE(encodeUtfString("abc,def,ghi", good));
  // The header of good counts 11 bytes, so every cut leaves fewer than promised. In the last case
  // the count is right, but c3 opens a two-byte letter and 28 cannot continue it.
  const std::pair<const char*, std::string> cases[] = {
      {"empty", ""},
      {"half a header", good.substr(0, 1)},
      {"header only", good.substr(0, 2)},
      {"cut text", good.substr(0, good.size() - 1)},
      {"not utf-8", std::string("\0\2\xc3\x28", 4)},
  };
  for (const auto& [what, bytes] : cases) {
    ASSERT_TRUE(writeBytesAtomic(tmp / "f.str", bytes));
    const LocalRead r = readLocalUtfString({tmp.path(), "f.str"});
    EXPECT_EQ(r.outcome, LocalRead::Outcome::Damaged) << what;
    EXPECT_TRUE(r.bytes.empty()) << what;
  }
  EXPECT_EQ(readLocalUtfString({tmp.path(), "missing.str"}).outcome, LocalRead::Outcome::Absent);
}

}  // namespace
