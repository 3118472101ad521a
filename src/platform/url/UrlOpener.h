#pragma once
#include <string>

#include "platform/files/Status.h"
#include "platform/layer/PlatformLayer.h"

namespace platform {

// Opens a web or app-store address in the system's browser or store. Only http:,
// https:, market: and itms-apps: addresses without control bytes are handed on; any
// other is refused and traced ("[url] refused address: ..."), whichever implementation
// runs. Implementations: SystemUrlOpener (the desktop's opener) and TracingUrlOpener
// (opens nothing, traces "[url] open ADDRESS").
class UrlOpener : public PlatformLayer<UrlOpener> {
 public:
  static constexpr const char* kLayerName = "URL opener";

  Status open(const std::string& address);
  static bool allowedScheme(const std::string& address);
  // The last address accepted by open; empty when none.
  const std::string& lastOpened() const { return m_last; }

 protected:
  // Opens an address that passed the checks.
  virtual Status launch(const std::string& address) = 0;

 private:
  std::string m_last;
};

}  // namespace platform
