#include "platform/url/impl/SystemUrlOpener.h"

#include <SDL.h>
#include <glib.h>

#include "runtime/trace/Trace.h"

namespace platform {

Status SystemUrlOpener::launch(const std::string& address) {
  // SDL hands the address to xdg-open as one argument (no shell); without xdg-open it
  // would fail silently in the child, so look for it first.
  gchar* opener = g_find_program_in_path("xdg-open");
  if (!opener) {
    runtime::trace("[url] cannot open " + address + ": xdg-open not found");
    return Status::failure("xdg-open not found");
  }
  g_free(opener);
  if (SDL_OpenURL(address.c_str()) != 0) {
    std::string why = SDL_GetError();
    runtime::trace("[url] cannot open " + address + ": " + why);
    return Status::failure(why);
  }
  return Status::success();
}

}  // namespace platform
