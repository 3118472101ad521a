/*
 * Traces the address, then reports success through later, so done never runs inside launch.
 */
#include "platform/url/impl/TracingUrlOpener.h"

#include "runtime/trace/Trace.h"

namespace platform {

void TracingUrlOpener::launch(const std::string& address, Done done) {
  runtime::trace("[url] open " + address);
  later(std::move(done), Status::success());
}

}  // namespace platform
