#pragma once
#include <cairo.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "runtime/display/Shape.h"

namespace rendertest {

// 0xAARRGGBB as stored (premultiplied; the same as plain colour on an opaque ground).
inline std::uint32_t pixel(cairo_surface_t* s, int x, int y) {
  cairo_surface_flush(s);
  const unsigned char* row = cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s);
  std::uint32_t v;
  std::memcpy(&v, row + x * 4, 4);
  return v;
}

inline int channel(std::uint32_t argb, int shift) { return static_cast<int>((argb >> shift) & 0xFF); }

inline std::shared_ptr<runtime::Shape> rect(double x, double y, double w, double h, std::uint32_t rgb,
                                            double alpha = 1) {
  auto s = std::make_shared<runtime::Shape>();
  s->graphics().beginFill(rgb, alpha);
  s->graphics().drawRect(x, y, w, h);
  s->graphics().endFill();
  return s;
}

// A scratch folder of its own per test, removed afterwards.
class TempDir {
 public:
  // A fresh folder of its own (mkdtemp), so test runs side by side never share one.
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "render-test-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
    m_path = pattern;
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
  }
  std::filesystem::path write(const std::string& name, const std::string& text) const {
    auto p = m_path / name;
    std::ofstream(p, std::ios::binary) << text;
    return p;
  }
  const std::filesystem::path& path() const { return m_path; }

 private:
  std::filesystem::path m_path;
};

}  // namespace rendertest
