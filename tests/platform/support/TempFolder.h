#pragma once
// A fresh folder per test, removed with everything in it afterwards; and a capture of
// trace output.
#include <glib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "runtime/trace/Trace.h"

namespace platformtest {

class TempFolder {
 public:
  TempFolder() {
    gchar* dir = g_dir_make_tmp("carwash-platform-XXXXXX", nullptr);
    // If creation fails the path stays empty, and the destructor then deletes nothing.
    m_path = dir ? dir : "";
    g_free(dir);
  }
  ~TempFolder() {
    // The error code keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    if (!m_path.empty()) std::filesystem::remove_all(m_path, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::string& path() const { return m_path; }
  std::string operator/(const std::string& name) const { return m_path + "/" + name; }

 private:
  std::string m_path;
};

// The whole of a file the test itself looks at, or nothing when it cannot be opened.
inline std::optional<std::string> fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class TraceCapture {
 public:
  TraceCapture() {
    runtime::setTraceSink([this](const std::string& line) { lines.push_back(line); });
  }
  ~TraceCapture() { runtime::setTraceSink(nullptr); }
  int count(const std::string& part) const {
    int n = 0;
    // Counts lines, not occurrences: a line with the text twice adds one.
    for (const auto& l : lines) n += l.find(part) != std::string::npos;
    return n;
  }
  std::vector<std::string> lines;
};

}  // namespace platformtest
