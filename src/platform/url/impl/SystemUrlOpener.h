#pragma once
#include <string>

#include "platform/url/UrlOpener.h"

namespace platform {

// Hands the address to the desktop's opener, xdg-open (as one argument, no shell), and
// learns from its exit whether it opened: a thread of its own waits for it and posts the
// end to the event thread. A store scheme counts as opened here only when the desktop
// names an application for it (GIO's default handler, which xdg-open also asks).
class SystemUrlOpener final : public UrlOpener {
 protected:
  bool canOpen(const std::string& scheme) const override;
  void launch(const std::string& address, Done done) override;
};

}  // namespace platform
