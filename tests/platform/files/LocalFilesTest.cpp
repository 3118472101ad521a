// The file service under files another app planted: nothing blocks, follows a link, reads
// more than its kind allows or writes through a link; each refusal is reported once.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "platform/files/FileIo.h"
#include "platform/files/LocalFiles.h"
#include "platform/support/TempFolder.h"

namespace {

using namespace platform;
using Outcome = LocalRead::Outcome;
using platformtest::fileBytes;
using platformtest::TempFolder;
using platformtest::TraceCapture;
namespace fs = std::filesystem;

// The tests plant hostile or broken entries under a temporary root and check what the file service
// reads, writes, reports and cleans up. A LocalFile is that root plus a relative path, and the
// service judges each step below the root, while the second folder stands for places that must
// stay untouched. The record of refusals already reported and the injected read fault are shared
// by the process, so the fixture clears them around each test; otherwise a report counted here
// could be missing because an earlier test had caused it.
class LocalFiles : public ::testing::Test {
 protected:
  void SetUp() override { forgetLocalFileReportsForTest(); }
  void TearDown() override {
    failLocalReadsForTest(nullptr, 0);
    forgetLocalFileReportsForTest();
  }
  // A file of `size` bytes that takes no room on the disk.
  void sparse(const std::string& relative, std::uintmax_t size) {
    fs::create_directories(fs::path(root / relative).parent_path());
    // Writing an empty file first replaces one left by an earlier loop pass; growing it then
    // yields zeros only.
    ASSERT_TRUE(writeBytesAtomic(root / relative, ""));
    fs::resize_file(root / relative, size);
  }
  LocalFile at(const std::string& relative) const { return {root.path(), relative}; }

  TempFolder root;     // the place's root
  TempFolder outside;  // somewhere else on the device
};

TEST_F(LocalFiles, WhatAnotherAppPlantsIsRefusedAtOnceAndReportedOnce) {
  ASSERT_TRUE(writeBytesAtomic(outside / "secret", "outside"));
  ASSERT_TRUE(writeBytesAtomic(root / "real.str", "inside"));
  fs::create_directories(root / "cache");
  ASSERT_EQ(::mkfifo((root / "cache/fifo.jsn").c_str(), 0644), 0);
  // Followed, this link would lead to a device that never reaches an end of file.
  fs::create_symlink("/dev/zero", root / "cache/zero.jsn");
  fs::create_symlink(outside / "secret", root / "cache/out.jsn");
  // The target lies inside the root and is a good file, yet the link is still refused: being a
  // link decides, not where it leads.
  fs::create_symlink(root / "real.str", root / "cache/in.jsn");
  fs::create_symlink("loop.jsn", root / "cache/loop.jsn");
  fs::create_directories(root / "cache/folder.jsn");
  // Here the link is a folder on the way and the last name is a regular file, so checking only the
  // last step would let the read through.
  fs::create_symlink(outside.path(), root / "cache/linked");
  // 3 GiB is far beyond the 65537 bytes a UtfString file may have, so the read must be refused by
  // size instead of filling memory.
  sparse("cache/huge.jsn", 3ull << 30);
  const std::pair<const char*, Outcome> cases[] = {
      {"cache/fifo.jsn", Outcome::NotRegular},      {"cache/zero.jsn", Outcome::NotRegular},
      {"cache/out.jsn", Outcome::NotRegular},       {"cache/in.jsn", Outcome::NotRegular},
      {"cache/loop.jsn", Outcome::NotRegular},      {"cache/folder.jsn", Outcome::NotRegular},
      {"cache/linked/secret", Outcome::NotRegular}, {"cache/huge.jsn", Outcome::Oversized},
      {"cache/missing.jsn", Outcome::Absent},       {"nofolder/missing.jsn", Outcome::Absent},
  };
  TraceCapture trace;
  for (const auto& [relative, outcome] : cases) {
    // The second run must give the same outcome but add no second report.
    for (int run = 0; run < 2; ++run) {
      const LocalRead r = readLocalFile(at(relative), FileKind::UtfString);
      EXPECT_EQ(r.outcome, outcome) << relative << ": " << r.reason;
      EXPECT_TRUE(r.bytes.empty()) << relative;
    }
    // A missing file is an ordinary outcome and is not reported; each other case is reported once
    // over its two runs.
    const int reports = trace.count("[files] refused " + at(relative).path() + ": ");
    EXPECT_EQ(reports, outcome == Outcome::Absent ? 0 : 1) << relative;
  }
  // The FIFO is the first case, so its report is the first line captured.
  EXPECT_NE(trace.lines.front().find("a FIFO"), std::string::npos) << trace.lines.front();
  EXPECT_EQ(fileBytes(outside / "secret"), "outside");
  EXPECT_TRUE(readLocalFile(at("real.str"), FileKind::UtfString));
}

TEST_F(LocalFiles, EachKindIsReadUpToItsSizeAndNoFurther) {
  // The string kinds allow the two-byte count plus the longest text, 2 + 65535 = 65537 bytes.
  const std::pair<FileKind, std::size_t> caps[] = {
      {FileKind::Store, 1 << 20},
      {FileKind::UtfString, 2 + 65535},
      {FileKind::CachedPicture, 8 << 20},
      {FileKind::PolicyPage, 2 + 65535},
  };
  for (const auto& [kind, cap] : caps) {
    EXPECT_EQ(maxBytesOf(kind), cap);
    // Exactly the cap must still be read whole, and one byte more, tried below, must be refused.
    sparse("at.bin", cap);
    const LocalRead whole = readLocalFile(at("at.bin"), kind);
    EXPECT_TRUE(whole) << cap << ": " << whole.reason;
    EXPECT_EQ(whole.bytes.size(), cap);
    sparse("over.bin", cap + 1);
    EXPECT_EQ(readLocalFile(at("over.bin"), kind).outcome, Outcome::Oversized) << cap;
    // Writing obeys the same cap as reading; otherwise the app could store a file it would later
    // refuse to load.
    EXPECT_FALSE(writeLocalFile(at("written.bin"), kind, std::string(cap + 1, 'x'))) << "never written unreadable";
    EXPECT_FALSE(fs::exists(root / "written.bin"));
  }
}

TEST_F(LocalFiles, AFileTheSystemWillNotReadIsUnreadableNotDamaged) {
  ASSERT_TRUE(writeBytesAtomic(root / "stores.json", "{}"));
  // The fault point makes reads of matching paths fail with the given error, so this part works
  // even when the tests run as root.
  failLocalReadsForTest([](const std::string& path) { return path.ends_with("/stores.json"); }, EACCES);
  TraceCapture trace;
  const LocalRead r = readLocalFile(at("stores.json"), FileKind::Store);
  EXPECT_EQ(r.outcome, Outcome::Unreadable);
  EXPECT_EQ(r.reason, "Permission denied");
  EXPECT_EQ(trace.count("[files] cannot read "), 1);
  // The fault must be lifted before the part below, or it would hide what the file's permissions
  // do.
  failLocalReadsForTest(nullptr, 0);
  // Without the fault point, the permissions themselves (effective unless run as root).
  ::chmod((root / "stores.json").c_str(), 0);
  // Root reads a file whatever its mode bits say, so the check would fail there.
  if (::geteuid() != 0) {
    EXPECT_EQ(readLocalFile(at("stores.json"), FileKind::Store).outcome, Outcome::Unreadable);
  }
  ::chmod((root / "stores.json").c_str(), 0644);
  EXPECT_EQ(readLocalFile(at("stores.json"), FileKind::Store).bytes, "{}");
}

TEST_F(LocalFiles, WritesMakeTheirFoldersAndNeverGoThroughALink) {
  ASSERT_TRUE(writeLocalFile(at("a/b/c/info.jsn"), FileKind::UtfString, "one"));
  ASSERT_TRUE(writeLocalFile(at("a/b/c/info.jsn"), FileKind::UtfString, "two"));
  EXPECT_EQ(fileBytes(root / "a/b/c/info.jsn"), "two");
  EXPECT_EQ(platform::listFolder(root / "a/b/c"), std::vector<std::string>{"info.jsn"});

  // A folder on the way that is a link: refused, nothing lands outside.
  fs::create_symlink(outside.path(), root / "a/linked");
  // The parent folder is the link here, so creating the file would put it in the outside folder.
  Status through = writeLocalFile(at("a/linked/ico.ibm"), FileKind::CachedPicture, "png");
  EXPECT_FALSE(through);
  EXPECT_NE(through.error.find("a symbolic link"), std::string::npos) << through.error;
  EXPECT_TRUE(fs::is_empty(outside.path()));
  // A link at the file's own name is replaced by the file; what it pointed to is untouched.
  ASSERT_TRUE(writeBytesAtomic(outside / "target", "outside"));
  // A link as the last name is treated differently from one on the way: the new file takes its
  // place, and the write succeeds without opening the target.
  fs::create_symlink(outside / "target", root / "a/list.jsn");
  ASSERT_TRUE(writeLocalFile(at("a/list.jsn"), FileKind::UtfString, "mine"));
  EXPECT_FALSE(fs::is_symlink(root / "a/list.jsn"));
  EXPECT_EQ(fileBytes(root / "a/list.jsn"), "mine");
  EXPECT_EQ(fileBytes(outside / "target"), "outside");
}

TEST_F(LocalFiles, AWriteBeyondTheFileSizeLimitIsRefusedAndLeavesNothingBehind) {
  // As under `ulimit -f`: the program ignores SIGXFSZ (main does), so the write fails.
  auto oldHandler = ::signal(SIGXFSZ, SIG_IGN);
  rlimit old{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
  rlimit small = old;
  // Only the soft limit is lowered, since an unprivileged process may raise it again up to the
  // unchanged hard limit.
  small.rlim_cur = 4096;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  // 10000 bytes pass the 4096 limit, so the write fails after the file has been started, the
  // moment a temporary file could be left.
  Status s = writeLocalFile(at("cache/ico.ibm"), FileKind::CachedPicture, std::string(10000, 'p'));
  ::setrlimit(RLIMIT_FSIZE, &old);
  ::signal(SIGXFSZ, oldHandler);
  EXPECT_FALSE(s);
  EXPECT_NE(s.error.find("File too large"), std::string::npos) << s.error;
  // The cache folder was made by the failed write and stays, but must be empty.
  EXPECT_TRUE(fs::is_empty(root / "cache")) << "no temporary file left";
}

TEST_F(LocalFiles, OnlyTheTemporaryFilesOfAKilledWriteAreRemoved) {
  fs::create_directories(root / "c");
  // A leftover is the file's own name, a dot and exactly six characters, so only Ab12Cd and zzzzzz
  // after ico.ibm go. Five or seven characters, damaged-1, and names starting with info.jsn or
  // xico.ibm do not fit.
  for (const char* name : {"ico.ibm", "ico.ibm.Ab12Cd", "ico.ibm.zzzzzz", "ico.ibm.damaged-1", "ico.ibm.Ab12C",
                           "ico.ibm.Ab12Cde", "info.jsn.Ab12Cd", "xico.ibm.Ab12Cd"})
    ASSERT_TRUE(writeBytesAtomic(root / ("c/" + std::string(name)), "x"));
  // The endings folder and link00 are six characters long too, so these two are kept only because
  // they are not regular files.
  fs::create_directories(root / "c/ico.ibm.folder");
  fs::create_symlink(outside / "f", root / "c/ico.ibm.link00");
  removeLeftoverTemporaries(at("c/ico.ibm"));
  EXPECT_EQ(platform::listFolder(root / "c"),
            (std::vector<std::string>{"ico.ibm", "ico.ibm.Ab12C", "ico.ibm.Ab12Cde", "ico.ibm.damaged-1",
                                      "ico.ibm.folder", "ico.ibm.link00", "info.jsn.Ab12Cd", "xico.ibm.Ab12Cd"}));
}

TEST_F(LocalFiles, ADamagedFileGoesAsideUnderTheFirstFreeName) {
  ASSERT_TRUE(writeBytesAtomic(root / "s.json", "first"));
  ASSERT_TRUE(writeBytesAtomic(root / "s.json.damaged-1", "older"));
  std::string aside;
  // The number 1 is taken, so the file must get 2 and the older damaged copy must not be
  // overwritten. The chosen path comes back in aside.
  ASSERT_TRUE(moveLocalFileAside(at("s.json"), "damaged", aside));
  EXPECT_EQ(aside, root / "s.json.damaged-2");
  EXPECT_EQ(fileBytes(aside), "first");
  EXPECT_EQ(fileBytes(root / "s.json.damaged-1"), "older");
  EXPECT_FALSE(fs::exists(root / "s.json"));
}

}  // namespace
