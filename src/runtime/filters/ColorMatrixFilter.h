#pragma once
#include <array>
#include <memory>

#include "runtime/filters/Filter.h"

namespace runtime {

// A 4 x 5 colour matrix, row by row for the red, green, blue and alpha results. Each row
// holds the factors for the input's red, green, blue and alpha, then an offset; all on
// the 0..255 scale, results held in 0..255. Works on unpremultiplied colour,
// so a half-transparent pixel is recoloured like an opaque one of its colour.
class ColorMatrixFilter : public Filter {
 public:
  using Matrix = std::array<double, 20>;
  static constexpr Matrix kIdentity = {1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0};

  explicit ColorMatrixFilter(const Matrix& m = kIdentity) : m_matrix(m) {}
  const Matrix& matrix() const { return m_matrix; }
  void setMatrix(const Matrix& m) { m_matrix = m; }

  void apply(cairo_surface_t* image) const override;
  std::shared_ptr<Filter> clone() const override { return std::make_shared<ColorMatrixFilter>(*this); }

 private:
  Matrix m_matrix;
};

}  // namespace runtime
