#pragma once
#include "runtime/display/MovieClip.h"

namespace game {

// Dresses the car group "pet" of a clip from the run's worn decoration.
struct FreshDressUtils {
  static void fresh(const runtime::ClipPtr& main);
};

}  // namespace game
