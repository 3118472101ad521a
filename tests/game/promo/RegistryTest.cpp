#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "PromoTestSupport.h"
#include "game/promo/StorageInstalledGames.h"
#include "platform/files/FileIo.h"
#include "platform/files/UtfStringFile.h"
#include "platform/store/LocalStore.h"

namespace game::promotest {
namespace {

class Registry : public PromoTest {
 protected:
  std::string listFile(const char* place) {
    return file(std::string(place) + "/quorvelinstalledList/installedGames.str");
  }
  void put(const char* place, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(listFile(place)).parent_path());
    ASSERT_TRUE(platform::writeUtfStringFile(listFile(place), text));
  }
  std::string read(const char* place) {
    std::string text;
    EXPECT_TRUE(platform::decodeUtfString(platformtest::fileBytes(listFile(place)).value_or(""), text)) << place;
    return text;
  }
  std::string stored() { return platform::LocalStore::open("quorvelinstalledList")->get("list").get<std::string>(); }
};

// The places: the app's own ("app"), the studio's shared folder ("shared"), and where an
// earlier version kept the shared list, the documents and home folders ("Documents",
// "home"), which are read once and never written.
TEST_F(Registry, TheFirstAppOnADeviceWritesItsKeyToItsOwnAndTheSharedFolder) {
  StorageInstalledGames registry("own");
  EXPECT_EQ(registry.istalledGames(), "own");
  for (const char* place : {"app", "shared"}) EXPECT_EQ(read(place), "own");
  EXPECT_EQ(stored(), "own");
  EXPECT_TRUE(platform::fileExists(file("shared/quorvelinstalledList/support.tss")));
  for (const char* old : {"Documents", "home"}) EXPECT_FALSE(std::filesystem::exists(file(old))) << old;
}

TEST_F(Registry, ThePlacesAndTheStoreAreMergedEachInReverseAndTheOldPlacesOnlyOnce) {
  put("app", "aaa,bbb");
  put("Documents", "ccc,,x,aaa");
  put("home", "ddd");
  const auto oldBytes = platformtest::fileBytes(listFile("Documents"));
  (void)platform::LocalStore::open("quorvelinstalledList")->set("list", "eee,ccc");
  StorageInstalledGames registry("own");
  // Each source's keys join from its last to its first; short pieces and repeats drop.
  EXPECT_EQ(registry.istalledGames(), "bbb,aaa,ccc,ddd,eee,own");
  EXPECT_EQ(read("shared"), "bbb,aaa,ccc,ddd,eee,own");
  EXPECT_EQ(platformtest::fileBytes(listFile("Documents")), oldBytes);  // read, not written

  restart();
  put("Documents", "fff");  // another app of an earlier version wrote there since
  StorageInstalledGames again("own");
  EXPECT_EQ(again.istalledGames(), "own,eee,ddd,ccc,aaa,bbb");  // "fff" is not read again
  EXPECT_EQ(read("app"), "bbb,aaa,ccc,ddd,eee,own");            // the key was known: nothing written
  EXPECT_EQ(read("home"), "ddd");                               // the old places are never written
}

TEST_F(Registry, TheOldPlacesAreTakenEvenWhenTheKeyIsKnown) {
  put("app", "own");
  put("home", "hhh");
  StorageInstalledGames registry("own");
  EXPECT_EQ(registry.istalledGames(), "own,hhh");
  EXPECT_EQ(read("shared"), "own,hhh");
  EXPECT_EQ(read("home"), "hhh");
}

TEST_F(Registry, WithoutTheSharedFolderOnlyTheAppsOwnPlacesAreUsed) {
  // A file where the shared folder should be: nothing can be made in it.
  ASSERT_TRUE(platform::writeBytesAtomic(file("shared"), "not a folder"));
  put("app", "aaa");
  StorageInstalledGames registry("own");
  EXPECT_FALSE(registry.externalAllowed());
  EXPECT_EQ(registry.istalledGames(), "aaa,own");
  EXPECT_EQ(read("app"), "aaa,own");
  EXPECT_EQ(trace.count("ERROR in StorageInstalledGames"), 0);
}

// Other apps' lists as long as a file holds: a key of 32 hexadecimal digits per game.
std::string longList(char tag) {
  std::string text;
  for (int i = 0; text.size() + 33 <= 65535; ++i) {
    char key[33];
    std::snprintf(key, sizeof key, "%c%031x", tag, i);
    text += (text.empty() ? "" : ",") + std::string(key);
  }
  return text;
}

TEST_F(Registry, ListsAsLongAsAFileHoldsAreBoundedKeepingTheNewestAndTheOwnKey) {
  const std::string app = longList('a'), shared = longList('d'), old = longList('f');
  put("app", app);
  put("shared", shared);
  put("home", old);  // an earlier version's place, read once
  StorageInstalledGames registry("own");
  const auto& keys = registry.keys();
  EXPECT_LE(keys.size(), StorageInstalledGames::kMaxKeys);
  EXPECT_LE(registry.istalledGames().size(), StorageInstalledGames::kMaxListBytes);
  EXPECT_EQ(keys.back(), "own");
  // A source is read from its end, where its newest keys stand.
  EXPECT_EQ(keys.front(), app.substr(app.rfind(',') + 1));
  EXPECT_EQ(trace.count("[Quorvel] installed games: "), 1);
  // The bounded list is written back to the app's and the shared place, and the store.
  for (const char* place : {"app", "shared"}) EXPECT_TRUE(read(place) == registry.istalledGames()) << place;
  EXPECT_TRUE(stored() == registry.istalledGames());
  EXPECT_EQ(trace.count("ERROR in StorageInstalledGames"), 0);

  // Written back bounded, it is read back whole, and nothing more is dropped or written.
  restart();
  StorageInstalledGames again("own");
  EXPECT_EQ(again.keys().size(), keys.size());
  EXPECT_EQ(trace.count("[Quorvel] installed games: "), 1);
}

TEST_F(Registry, ADamagedFileCountsAsEmpty) {
  std::filesystem::create_directories(std::filesystem::path(listFile("app")).parent_path());
  // The explicit length keeps the leading zero byte, which would end a plain literal at once.
  ASSERT_TRUE(platform::writeBytesAtomic(listFile("app"), std::string("\x00\x40", 2) + "short"));
  StorageInstalledGames registry("own");
  EXPECT_EQ(registry.istalledGames(), "own");
}

}  // namespace
}  // namespace game::promotest
