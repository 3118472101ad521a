#pragma once
#include <array>

#include "runtime/display/MovieClip.h"

namespace game {

// Dresses a car group from the run's worn decoration (part name -> frame). The group
// holds the car "pet" (whose "innerMC" holds the parts "item1" and "item2") and the
// topper holder "item3" (whose first child holds the part "item3").
struct FreshDressUtils {
  // The final picture: the main clip's car group "pet", its car moved to the chosen car.
  static void fresh(const runtime::ClipPtr& main);

  using Parts = std::array<runtime::ClipPtr, 3>;  // item1, item2, item3; absent ones null
  static Parts partsOf(const runtime::ClipPtr& group);
  // Each entry of the worn decoration moves its part clip to its frame; parts without an
  // entry stay as they are.
  static void dress(const Parts& parts);
};

}  // namespace game
