/*
 * Posts a print outcome to the event loop, where it is traced before the callback, if there is
 * one, runs.
 */
#include "platform/print/Printer.h"

#include "runtime/core/EventLoop.h"
#include "runtime/trace/Trace.h"

namespace platform {

void Printer::finish(Done done, Status status) {
  runtime::EventLoop::instance().post([done = std::move(done), status] {
    runtime::trace(status ? "[print] sent" : "[print] failed: " + status.error);
    if (done) done(status);
  });
}

}  // namespace platform
