#include "platform/overlay/GrownUpWords.h"

namespace platform {

const GrownUpWords& GrownUpWords::current() {
  static const GrownUpWords english;
  return english;
}

}  // namespace platform
