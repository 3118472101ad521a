/*
 * Writes each trace line to stdout, then to the one replaceable sink, and turns exceptions from
 * guarded handlers into such lines.
 */
#include "runtime/trace/Trace.h"

#include <exception>
#include <iostream>

namespace runtime {

namespace {
TraceSink& traceSink() {
  static TraceSink sink;
  return sink;
}
}  // namespace

void trace(const std::string& line) {
  // std::endl flushes, so the line is out before the sink runs.
  std::cout << line << std::endl;
  if (auto& sink = traceSink()) sink(line);
}

void setTraceSink(TraceSink sink) { traceSink() = std::move(sink); }

void runGuarded(const std::function<void()>& fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    trace(std::string("Error: ") + e.what());
  } catch (...) {
    trace("Error: unknown error");
  }
}

}  // namespace runtime
