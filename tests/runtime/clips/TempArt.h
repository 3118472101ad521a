/*
 * Gives a test a throwaway folder for manifests and drawings: the constructor clears and creates
 * it, write() fills it and the destructor deletes it.
 */
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

// A fresh art folder of real files for one test.
class TempArt {
 public:
  TempArt() {
    // Null outside a running test, so create a TempArt only inside one.
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "_" + info->name();
    for (char& c : name)
      if (c == '/') c = '_';
    m_root = std::filesystem::path(::testing::TempDir()) / "clips" / name;
    // Clears what an interrupted run may have left.
    std::filesystem::remove_all(m_root);
    // One level below the root, so a file written to "../" is still deleted with it.
    m_dir = m_root / "art";
    std::filesystem::create_directories(m_dir);
  }
  ~TempArt() {
    // With an error code, remove_all does not throw file system errors out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(m_root, ec);
  }
  const std::filesystem::path& dir() const { return m_dir; }
  const std::filesystem::path& root() const { return m_root; }
  std::filesystem::path write(const std::string& rel, const std::string& text) const {
    auto p = m_dir / rel;
    std::filesystem::create_directories(p.parent_path());
    // The temporary stream closes at the end of this statement, so the text is written out before
    // the path is returned.
    std::ofstream(p, std::ios::binary) << text;
    return p;
  }

  static constexpr const char* kShapes = R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100">)"
                                         R"(<circle id="dot" cx="50" cy="50" r="20" fill="#f00"/></svg>)";

 private:
  std::filesystem::path m_root, m_dir;
};
