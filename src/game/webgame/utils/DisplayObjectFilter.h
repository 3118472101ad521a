#pragma once
#include <array>

#include "runtime/display/DisplayObject.h"

namespace game {

// Looks applied to nodes through filters.
struct DisplayObjectFilter {
  static constexpr std::array<double, 20> GRAY_SCALE_MATRIX = {
      0.3086, 0.6094, 0.082, 0, 0,  //
      0.3086, 0.6094, 0.082, 0, 0,  //
      0.3086, 0.6094, 0.082, 0, 0,  //
      0,      0,      0,     1, 0};
  static constexpr std::array<double, 20> DIGITAL_NEGATIVE_MATRIX = {
      -1, 0, 0, 0, 255,  //
      0, -1, 0, 0, 255,  //
      0, 0, -1, 0, 255,  //
      0, 0, 0, 1, 1};
  static constexpr std::array<double, 9> EDGE_DETECT_MATRIX = {0, -1, 0, -1, 4, -1, 0, -1, 0};
  static constexpr std::array<double, 9> SHARPEN_MATRIX = {0, -1, 0, -1, 5, -1, 0, -1, 0};

  // The grey look of what cannot be had yet: the node's filters become exactly one grey
  // colour matrix. An empty filter list gives the normal look back.
  static void gray(const runtime::NodePtr& node);
  static std::array<double, 9> getEmbossMatrix(double v) { return {-v, -1, 0, -1, 1, 1, 0, 1, v}; }
};

}  // namespace game
