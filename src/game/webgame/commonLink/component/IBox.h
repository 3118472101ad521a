#pragma once

namespace game {

// The foam-box marker: a child of a car frame whose symbol carries it is a hidden box
// that the foam steps count when the finger passes over it.
struct IBox {
  static constexpr const char* kMarker = "IBox";
};

}  // namespace game
