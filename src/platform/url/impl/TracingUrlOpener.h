#pragma once
#include "platform/url/UrlOpener.h"

namespace platform {

// For runs without a desktop (headless, tests): opens nothing, and writes the address to
// trace output as "[url] open ADDRESS", so scripts and tests can check it.
class TracingUrlOpener final : public UrlOpener {
 protected:
  Status launch(const std::string& address) override;
};

}  // namespace platform
