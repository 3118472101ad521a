/*
 * Reports each accepted address on trace output and succeeds without opening anything.
 */
#include "platform/url/TracingUrlOpener.h"

#include "runtime/core/Runtime.h"

namespace platform {

Status TracingUrlOpener::launch(const std::string& address) {
  runtime::trace("[url] open " + address);
  return Status::success();
}

}  // namespace platform
