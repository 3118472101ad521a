/*
 * Keeps one set of words, assigned over in place, so a reference from current() shows later words
 * too.
 */
#include "platform/overlay/GrownUpWords.h"

#include <utility>

namespace platform {

namespace {

GrownUpWords& inForce() {
  static GrownUpWords words;
  return words;
}

}  // namespace

const GrownUpWords& GrownUpWords::current() { return inForce(); }

void GrownUpWords::use(GrownUpWords words) { inForce() = std::move(words); }

}  // namespace platform
