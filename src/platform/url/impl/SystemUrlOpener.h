#pragma once
#include "platform/url/UrlOpener.h"

namespace platform {

// Hands the address to the desktop's opener (xdg-open, through SDL_OpenURL: one
// argument, no shell).
class SystemUrlOpener final : public UrlOpener {
 protected:
  Status launch(const std::string& address) override;
};

}  // namespace platform
