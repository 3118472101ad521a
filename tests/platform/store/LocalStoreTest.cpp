// The local store: kinds kept through a restart, writes that survive a killed process,
// and damaged files reported, kept aside and read as empty.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/files/FileIo.h"
#include "platform/files/LocalFiles.h"
#include "platform/files/Paths.h"
#include "platform/store/LocalStore.h"
#include "platform/support/TempFolder.h"

namespace {

using namespace platform;
using nlohmann::json;
using platformtest::TempFolder;
using platformtest::TraceCapture;

// Runs LocalStore against real files in a temporary folder: a test writes values, drops the open
// stores and opens them again, so that the answers come from the disk. Failures are provoked by
// planting something at the store's path or by a hook that refuses reads, and counted trace lines
// show what was reported. The data folder, the open stores and the read hook outlive a single test
// object, so they are reset around each test.
class Store : public ::testing::Test {
 protected:
  void SetUp() override {
    setDataDir(tmp.path());
    // open() hands back a store that is already open, so one left by an earlier test would answer
    // with that test's values.
    LocalStore::closeAllForTest();
  }
  void TearDown() override {
    LocalStore::closeAllForTest();
    // Done here as well as in the test that sets it, because a failed ASSERT leaves the test body
    // early.
    failLocalReadsForTest(nullptr, 0);
    forgetLocalFileReportsForTest();
    setDataDir("");
  }
  // A new run of the app: the store is read from the disk again.
  std::shared_ptr<LocalStore> reopen(const std::string& name) {
    LocalStore::closeAllForTest();
    return LocalStore::open(name);
  }
  std::string storeFile(const std::string& name) { return placeRoot(Place::App) + "/stores/" + name + ".json"; }
  std::vector<std::string> storeFolder() { return listFolder(placeRoot(Place::App) + "/stores"); }

  TempFolder tmp;
};

TEST_F(Store, ValuesKeepTheirKindAcrossARestart) {
  auto store = LocalStore::open("Tobbler3");
  EXPECT_EQ(LocalStore::open("Tobbler3"), store) << "the same open store each time";
  json record = {{"item1", {0, 30, 50}}, {"item2", json::array()}, {"item3", {20}}};
  ASSERT_TRUE(store->set("SCROE", 125));
  ASSERT_TRUE(store->set("LOCK", json::array({3, 1})));
  ASSERT_TRUE(store->set("pet1", record));
  ASSERT_TRUE(store->set("loc", "EN"));
  ASSERT_TRUE(store->set("ratio", 0.25));

  auto again = reopen("Tobbler3");
  // The old pointer is still held, so the new store cannot happen to get the same address.
  ASSERT_NE(again, store);
  // The kind is checked apart from the value, because 125 and 125.0 compare equal in this JSON
  // library.
  EXPECT_TRUE(again->get("SCROE").is_number_integer());
  EXPECT_EQ(again->get("SCROE"), 125);
  EXPECT_EQ(again->get("LOCK"), json::array({3, 1}));
  EXPECT_EQ(again->get("pet1"), record);
  EXPECT_TRUE(again->get("loc").is_string());
  EXPECT_EQ(again->get("ratio"), 0.25);
  EXPECT_TRUE(again->get("absent").is_null());

  EXPECT_TRUE(again->remove("LOCK"));
  EXPECT_FALSE(again->remove("LOCK"));
  EXPECT_FALSE(reopen("Tobbler3")->has("LOCK"));
}

TEST_F(Store, StoresAreSeparateFilesAndUnsafeNamesStayInMemory) {
  LocalStore::open("localization")->set("loc", "DE");
  LocalStore::open("Quorvel_data")->set("UDID", "abc");
  EXPECT_FALSE(reopen("localization")->has("UDID"));
  // Used as a file name this would lead out of the stores folder: app/stores/../escape.json is
  // app/escape.json, the path checked below.
  auto unsafe = LocalStore::open("../escape");
  EXPECT_TRUE(unsafe->set("k", 1));
  EXPECT_EQ(unsafe->get("k"), 1);
  EXPECT_TRUE(unsafe->filePath().empty());
  EXPECT_FALSE(std::filesystem::exists(tmp / "app/escape.json"));
  // Byte order puts capitals first, so Q comes before l.
  EXPECT_EQ(storeFolder(), (std::vector<std::string>{"Quorvel_data.json", "localization.json"}));
}

TEST_F(Store, AProcessKilledWhileWritingLeavesAWholeStore) {
  LocalStore::open("Tobbler3")->set("SCROE", 0);
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Writes large records without end; the parent kills it somewhere in a write.
    close(ready[0]);
    auto store = LocalStore::open("Tobbler3");
    // The loop never ends, so the child cannot return into the test framework and remove the
    // temporary folder under the parent.
    for (int i = 1;; ++i) {
      store->set("SCROE", i);
      store->set("pad", std::string(200000, static_cast<char>('a' + i % 26)));
      // Sent once the third round is stored, so after reading the byte the parent can count on a
      // SCROE of at least 3 and a pad in the file.
      if (i == 3) (void)!write(ready[1], "x", 1);
    }
  }
  // With the parent's own writing end closed, a child that dies early makes the read below return
  // 0 instead of waiting for ever.
  close(ready[1]);
  char c;
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  close(ready[0]);
  kill(child, SIGKILL);
  int status = 0;
  // The child must be gone before the file is read, or it could still be changing it.
  waitpid(child, &status, 0);

  TraceCapture trace;
  auto store = reopen("Tobbler3");
  EXPECT_EQ(trace.count("damaged"), 0);
  ASSERT_TRUE(store->get("SCROE").is_number_integer());
  EXPECT_GE(store->get("SCROE").get<int>(), 3);
  ASSERT_TRUE(store->get("pad").is_string());
  EXPECT_EQ(store->get("pad").get<std::string>().size(), 200000u);
}

TEST_F(Store, AFailedReplaceKeepsTheOldFileAndTheNewValueInMemory) {
  auto store = LocalStore::open("Tobbler3");
  ASSERT_TRUE(store->set("SCROE", 10));
  // A stray, cut temporary file of an earlier killed writer must not matter.
  std::ofstream(storeFile("Tobbler3") + ".AB12CD") << "{\"SCROE\": 99";
  // Replacing fails while the store's name is taken by a folder with content.
  std::string file = storeFile("Tobbler3");
  // A file cannot be renamed over a folder, so the last step of the write fails while the real
  // content waits under another name.
  std::filesystem::rename(file, file + ".saved");
  std::filesystem::create_directories(file + "/blocker");
  Status s = store->set("SCROE", 20);
  EXPECT_FALSE(s);
  EXPECT_EQ(store->get("SCROE"), 20) << "the game goes on with the value it holds";
  std::filesystem::remove_all(file);
  std::filesystem::rename(file + ".saved", file);
  // The 20 was held in memory only and went with the closed store.
  EXPECT_EQ(reopen("Tobbler3")->get("SCROE"), 10) << "the old file is whole";

  auto fresh = LocalStore::open("Tobbler3");
  ASSERT_TRUE(fresh->set("SCROE", 30));
  EXPECT_EQ(reopen("Tobbler3")->get("SCROE"), 30);
}

TEST_F(Store, ADamagedFileIsReportedOnceKeptAsideAndReadAsEmpty) {
  // The garbage needs its length of 5 spelled out, as a plain C string would end at the leading
  // zero byte. The last entry is a valid record of 12 bytes followed by 1048576 spaces, so only
  // its size speaks against it.
  const std::pair<const char*, std::string> damages[] = {
      {"cut JSON", "{\"SCROE\": 12, \"LOCK\": [1,"},
      {"garbage", std::string("\x00\x01\x02zz", 5)},
      {"not a record", "[1, 2, 3]"},
      // Writing it back would recurse once per level and overflow the stack.
      {"nested 100 000 deep", "{\"SCROE\": 1, \"deep\": " + std::string(100000, '[') + std::string(100000, ']') + "}"},
      {"larger than a store may be", "{\"SCROE\": 1}" + std::string(1 << 20, ' ')},
  };
  int n = 0;
  for (const auto& [what, bytes] : damages) {
    ++n;
    std::filesystem::create_directories(placeRoot(Place::App) + "/stores");
    ASSERT_TRUE(writeBytesAtomic(storeFile("Tobbler3"), bytes));
    TraceCapture trace;
    auto store = reopen("Tobbler3");
    EXPECT_TRUE(store->data().empty()) << what;
    EXPECT_EQ(trace.count("damaged store \"Tobbler3\""), 1) << what;
    // The number rises with each damaged file, from -1 to -5 here, so an earlier copy is not
    // overwritten.
    std::string aside = storeFile("Tobbler3") + ".damaged-" + std::to_string(n);
    EXPECT_EQ(platformtest::fileBytes(aside), bytes) << what;

    ASSERT_TRUE(store->set("SCROE", n));
    EXPECT_EQ(reopen("Tobbler3")->get("SCROE"), n) << what;
    EXPECT_EQ(trace.count("damaged"), 1) << "reported once: " << what;
  }
}

// Nesting a record of `levels` levels (the innermost holding a number).
json nested(int levels) {
  json v = 1;
  // nested(2) gives [[1]]. Moving matters: a copy would walk all the levels built so far on each
  // pass, recursing deeper every time.
  for (int i = 0; i < levels; ++i) v = json::array({std::move(v)});
  return v;
}

TEST_F(Store, ABatchIsOneWriteAndAFailedOneIsKeptTogetherAndRetried) {
  auto store = LocalStore::open("Tobbler3");
  ASSERT_TRUE(store->set("SCROE", 1800));
  ASSERT_TRUE(store->set("old", true));
  int writes = 0;
  LocalStore::setBeforeWriteForTest([&](const std::string& name) {
    EXPECT_EQ(name, "Tobbler3");
    ++writes;
  });
  ASSERT_TRUE(store->batch().set("SCROE", 0).set("LOCK", json::array({3})).remove("old").commit());
  EXPECT_EQ(writes, 1);
  auto again = reopen("Tobbler3");
  // Comparing the whole record also shows that "old" is gone.
  EXPECT_EQ(again->data(), (json{{"SCROE", 0}, {"LOCK", {3}}}));

  // The device refuses the write: both changes stay in memory, and the next write carries them.
  std::string file = storeFile("Tobbler3");
  std::filesystem::rename(file, file + ".saved");
  std::filesystem::create_directories(file + "/blocker");
  TraceCapture trace;
  EXPECT_FALSE(again->batch().set("SCROE", 200).set("LOCK", json::array({3, 4})).commit());
  EXPECT_EQ(trace.count("could not write store \"Tobbler3\""), 1);
  EXPECT_TRUE(again->unsaved());
  EXPECT_EQ(again->get("SCROE"), 200);
  EXPECT_EQ(again->get("LOCK"), json::array({3, 4}));
  std::filesystem::remove_all(file);
  std::filesystem::rename(file + ".saved", file);
  // Setting an unrelated key writes the whole store, and so saves the two changes left over from
  // the failed batch.
  ASSERT_TRUE(again->set("pet1", json::object()));
  EXPECT_FALSE(again->unsaved());
  EXPECT_EQ(reopen("Tobbler3")->data(), (json{{"SCROE", 200}, {"LOCK", {3, 4}}, {"pet1", json::object()}}));
  LocalStore::setBeforeWriteForTest(nullptr);
}

TEST_F(Store, AValueNestedTooDeeplyIsRefusedAndNothingIsWritten) {
  auto store = LocalStore::open("Tobbler3");
  ASSERT_TRUE(store->set("SCROE", 5));
  // Inside the store's own record, the deepest value that fits.
  ASSERT_TRUE(store->set("fits", nested(LocalStore::kMaxDepth - 1)));
  int writes = 0;
  LocalStore::setBeforeWriteForTest([&](const std::string&) { ++writes; });
  TraceCapture trace;
  // The store's own record counts as a level: kMaxDepth - 1 levels inside it just fit, and
  // kMaxDepth are one too many.
  EXPECT_FALSE(store->set("deep", nested(LocalStore::kMaxDepth)));
  // SCROE alone would be acceptable, but one refused value turns down the whole batch. Unlike
  // after a failed write, memory keeps its old values too.
  EXPECT_FALSE(store->batch().set("SCROE", 0).set("deep", nested(100000)).commit());
  EXPECT_EQ(writes, 0);
  EXPECT_EQ(trace.count("nested deeper"), 2);
  EXPECT_FALSE(store->has("deep"));
  EXPECT_EQ(store->get("SCROE"), 5) << "a refused batch changes nothing";
  LocalStore::setBeforeWriteForTest(nullptr);
  EXPECT_EQ(reopen("Tobbler3")->get("fits"), nested(LocalStore::kMaxDepth - 1));
}

TEST_F(Store, AStoreThatCannotBeReadIsLeftUntouchedAndTheRunPlaysFromMemory) {
  const std::string file = storeFile("Tobbler3");
  const std::string saved = "{\"SCROE\":1500,\"LOCK\":[3,4]}";
  // Only the first case has real content to lose; the others occupy the store's name themselves.
  // The link's target is its own name, so following it never ends.
  const std::pair<const char*, std::function<void()>> cases[] = {
      {"read refused", [&] { failLocalReadsForTest([&](const std::string& p) { return p == file; }, EACCES); }},
      {"a folder", [&] { std::filesystem::create_directories(file + "/inside"); }},
      {"a FIFO", [&] { ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0); }},
      {"a looping link", [&] { std::filesystem::create_symlink("Tobbler3.json", file); }},
  };
  for (const auto& [what, plant] : cases) {
    std::filesystem::remove_all(placeRoot(Place::App));
    std::filesystem::create_directories(placeRoot(Place::App) + "/stores");
    if (std::string(what) == "read refused") {
      ASSERT_TRUE(writeBytesAtomic(file, saved));
    }
    plant();
    // Looks at the entry itself without following it, which the looping link needs.
    const auto before = std::filesystem::symlink_status(file).type();
    TraceCapture trace;
    auto store = reopen("Tobbler3");
    EXPECT_EQ(trace.count("[store] store \"Tobbler3\" cannot be read"), 1) << what << ": reported at the open";
    EXPECT_TRUE(store->data().empty()) << what;
    EXPECT_FALSE(store->set("SCROE", 20)) << what << ": nothing is written over it";
    EXPECT_EQ(store->get("SCROE"), 20) << what << ": the run goes on from memory";
    EXPECT_TRUE(store->unsaved());
    EXPECT_EQ(trace.count("could not write"), 0) << what << ": reported once, at the open";
    EXPECT_EQ(std::filesystem::symlink_status(file).type(), before) << what;
    EXPECT_EQ(storeFolder(), std::vector<std::string>{"Tobbler3.json"}) << what << ": nothing set aside";
  }
  // Once the read is allowed again, everything it held is back.
  failLocalReadsForTest(nullptr, 0);
  std::filesystem::remove(file);
  ASSERT_TRUE(writeBytesAtomic(file, saved));
  failLocalReadsForTest([&](const std::string& p) { return p == file; }, EACCES);
  // Opens the store while reads are refused; the file must come through that unchanged.
  reopen("Tobbler3");
  failLocalReadsForTest(nullptr, 0);
  EXPECT_EQ(platformtest::fileBytes(file), saved);
  EXPECT_EQ(reopen("Tobbler3")->get("SCROE"), 1500);
}

TEST_F(Store, TemporariesOfKilledWritesAreRemovedWhenTheStoreOpens) {
  std::string folder = placeRoot(Place::App) + "/stores";
  std::filesystem::create_directories(folder);
  ASSERT_TRUE(writeBytesAtomic(storeFile("Tobbler3"), "{\"SCROE\": 7}"));
  // The first two end in six letters or digits and are expected to go. The damaged copy, the
  // four-letter ending and another store's temporary must stay when Tobbler3 opens.
  for (const char* name : {"Tobbler3.json.AB12CD", "Tobbler3.json.x9Y8z7", "Tobbler3.json.damaged-1",
                           "Tobbler3.json.keep", "other.json.AB12CD"})
    std::ofstream(folder + "/" + name) << "{\"SCROE\": 99";
  TraceCapture trace;
  EXPECT_EQ(LocalStore::open("Tobbler3")->get("SCROE"), 7);
  EXPECT_EQ(trace.count("damaged"), 0);
  EXPECT_EQ(storeFolder(), (std::vector<std::string>{"Tobbler3.json", "Tobbler3.json.damaged-1", "Tobbler3.json.keep",
                                                     "other.json.AB12CD"}));
}

}  // namespace
