#pragma once
#include <functional>
#include <string>

namespace runtime {

// Trace output: one plain line to stdout (and to any listener, e.g. the headless driver).
// An uncaught error traces as "Error: " followed by its message.
void trace(const std::string& line);
using TraceSink = std::function<void(const std::string&)>;
void setTraceSink(TraceSink sink);

// Runs one handler, catching what it throws: the error is traced and the game goes on.
// The frame loop, each event listener, timer tick, tween callback and posted task run
// guarded on their own, so one failing handler costs only itself.
void runGuarded(const std::function<void()>& fn);

}  // namespace runtime
