#pragma once
// The art library of the source tree (assets/art), loaded once for a suite, with the
// game's clip classes registered: what the art tests look symbols and children up in.
#include <gtest/gtest.h>

#include <filesystem>

#include "game/GameEntry.h"
#include "runtime/clips/ClipLibrary.h"

namespace game {

class ArtLibraryTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    registerGameClasses();
    lib = new runtime::ClipLibrary();
    lib->load(std::filesystem::path(CARWASH_TEST_DATA) / ".." / ".." / "assets" / "art" / "library.json");
  }
  static void TearDownTestSuite() {
    delete lib;
    lib = nullptr;
  }
  static inline runtime::ClipLibrary* lib = nullptr;
};

}  // namespace game
