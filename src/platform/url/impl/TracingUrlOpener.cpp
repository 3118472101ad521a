#include "platform/url/impl/TracingUrlOpener.h"

#include "runtime/trace/Trace.h"

namespace platform {

Status TracingUrlOpener::launch(const std::string& address) {
  runtime::trace("[url] open " + address);
  return Status::success();
}

}  // namespace platform
