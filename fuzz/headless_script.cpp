// Fuzz target: the headless script reader. Every command it keeps reads back the same
// from its own source line, and a script with errors is never taken as good.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/driver/ScriptParser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const app::driver::Script script = app::driver::parseScript(std::string(reinterpret_cast<const char*>(data), size));
  if (script.ok() != script.errors.empty()) __builtin_trap();
  for (const app::driver::Command& cmd : script.commands) {
    app::driver::Command again;
    bool isCommand = false;
    std::string error;
    if (cmd.line < 1 || !app::driver::parseLine(cmd.source, again, isCommand, error) || !isCommand ||
        again.spec != cmd.spec || again.count != cmd.count || again.path != cmd.path || again.xy != cmd.xy)
      __builtin_trap();
  }
  return 0;
}
