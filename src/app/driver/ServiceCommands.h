#pragma once
#include <string>

#include "app/driver/ScriptParser.h"

namespace app::driver {

// Runs `ads ...`, `adnetwork ...` and `rating ...` against the run's scripted services:
// plans the next answer of a network, presses the close button, the ad or the store
// page's back button of the screen that is up, or lets the rating dialog show. False,
// with the reason, when that service is not scripted in this run (--ads off) or there
// is nothing to press.
bool runServiceCommand(const Command& cmd, std::string& reason);

}  // namespace app::driver
