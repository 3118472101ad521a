#pragma once
#include <functional>
#include <string>

#include "platform/files/Status.h"
#include "platform/layer/PlatformLayer.h"

namespace platform {

// Opens a web or app-store address in the system's browser or store. Only http:,
// https:, market: and itms-apps: addresses without control bytes are handed on; any
// other is refused and traced ("[url] refused address: ..."), whichever implementation
// runs. A store address that nothing here opens goes to the store's web page for the
// same app instead ("[url] nothing opens market: addresses here: ..."); when nothing
// opens that either, the open fails ("[url] nothing opens ADDRESS"). Implementations:
// SystemUrlOpener (the desktop's opener) and TracingUrlOpener (opens nothing, traces
// "[url] open ADDRESS").
class UrlOpener : public PlatformLayer<UrlOpener> {
 public:
  static constexpr const char* kLayerName = "URL opener";
  // How an open ended: the address opened, or why not.
  using Done = std::function<void(const Status&)>;

  // Failure at once for an address refused or that nothing here opens; `done`, when
  // given, hears how every open ended, later, on the event thread.
  Status open(const std::string& address, Done done = {});
  static bool allowedScheme(const std::string& address);
  // The store's web page for a store address (market://details?id=X: Google Play's page
  // of X; itms-apps://HOST/PATH: the App Store's page at PATH); empty for any other.
  static std::string webPageOf(const std::string& storeAddress);
  // The last address handed on by open; empty when none.
  const std::string& lastOpened() const { return m_last; }

 protected:
  // Whether something here opens addresses of this scheme (lower case).
  virtual bool canOpen(const std::string& scheme) const = 0;
  // Opens an address that passed the checks; calls `done` once, later, on the event thread.
  virtual void launch(const std::string& address, Done done) = 0;
  // Calls `done` with `status` on a later turn of the event loop.
  static void later(Done done, Status status);

 private:
  std::string m_last;
};

}  // namespace platform
