#pragma once
#include <string>

#include "platform/files/Status.h"

namespace platform {

// Opens a web or app-store address in the system's browser or store, without a shell.
// Only http:, https:, market: and itms-apps: addresses are opened; any other is refused.
//
// In headless mode nothing is launched: the address is recorded as the last opened one
// and written to trace output ("[url] open ADDRESS"), so tests and scripts can check it.
class UrlOpener {
 public:
  static Status open(const std::string& address);
  static bool allowedScheme(const std::string& address);

  static void setHeadless(bool headless);
  static bool headless();
  // The last address accepted by open (headless or not); empty when none.
  static const std::string& lastOpened();
  static void resetForTest();
};

}  // namespace platform
