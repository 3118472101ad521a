#include <gtest/gtest.h>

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

TEST_F(Registry, TheFirstAppOnADeviceWritesItsKeyToEveryPlace) {
  StorageInstalledGames registry("own");
  EXPECT_EQ(registry.istalledGames(), "own");
  for (const char* place : {"app", "Documents", "home"}) EXPECT_EQ(read(place), "own");
  EXPECT_EQ(stored(), "own");
  EXPECT_TRUE(platform::fileExists(file("Documents/quorvelinstalledList/support.tss")));
}

TEST_F(Registry, ThreePlacesAndTheStoreAreMergedEachInReverse) {
  put("app", "aaa,bbb");
  put("Documents", "ccc,,x,aaa");
  put("home", "ddd");
  (void)platform::LocalStore::open("quorvelinstalledList")->set("list", "eee,ccc");
  StorageInstalledGames registry("own");
  // Each source's keys join from its last to its first; short pieces and repeats drop.
  EXPECT_EQ(registry.istalledGames(), "bbb,aaa,ccc,ddd,eee,own");
  EXPECT_EQ(read("home"), "bbb,aaa,ccc,ddd,eee,own");

  restart();
  StorageInstalledGames again("own");
  EXPECT_EQ(again.istalledGames(), "own,eee,ddd,ccc,aaa,bbb");
  EXPECT_EQ(read("app"), "bbb,aaa,ccc,ddd,eee,own");  // the key was known: nothing written
}

TEST_F(Registry, WithoutTheDocumentsFolderOnlyTheAppsOwnPlacesAreUsed) {
  // A file where the documents folder should be: nothing can be made in it.
  ASSERT_TRUE(platform::writeBytesAtomic(file("Documents"), "not a folder"));
  put("home", "hhh");
  put("app", "aaa");
  StorageInstalledGames registry("own");
  EXPECT_FALSE(registry.externalAllowed());
  EXPECT_EQ(registry.istalledGames(), "aaa,own");
  EXPECT_EQ(read("home"), "hhh");
  EXPECT_EQ(trace.count("ERROR in StorageInstalledGames"), 0);
}

TEST_F(Registry, ADamagedFileCountsAsEmpty) {
  std::filesystem::create_directories(std::filesystem::path(listFile("app")).parent_path());
  ASSERT_TRUE(platform::writeBytesAtomic(listFile("app"), std::string("\x00\x40", 2) + "short"));
  StorageInstalledGames registry("own");
  EXPECT_EQ(registry.istalledGames(), "own");
}

}  // namespace
}  // namespace game::promotest
