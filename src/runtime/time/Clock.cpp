/*
 * Holds the one process-wide Clock, built on the first call.
 */
#include "runtime/time/Clock.h"

namespace runtime {

Clock& Clock::instance() {
  static Clock clock;
  return clock;
}

}  // namespace runtime
