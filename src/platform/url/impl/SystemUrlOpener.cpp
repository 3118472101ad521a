#include "platform/url/impl/SystemUrlOpener.h"

#include <gio/gio.h>
#include <sys/wait.h>

#include <cerrno>
#include <thread>

#include "runtime/core/EventLoop.h"
#include "runtime/trace/Trace.h"

namespace platform {
namespace {

bool openerFound() {
  gchar* opener = g_find_program_in_path("xdg-open");
  g_free(opener);
  return opener != nullptr;
}

}  // namespace

bool SystemUrlOpener::canOpen(const std::string& scheme) const {
  if (!openerFound()) return false;
  // The web goes to xdg-open, which finds a browser its own ways; a store scheme needs
  // an application the desktop names for it.
  if (scheme == "http" || scheme == "https") return true;
  GAppInfo* handler = g_app_info_get_default_for_uri_scheme(scheme.c_str());
  if (!handler) return false;
  g_object_unref(handler);
  return true;
}

void SystemUrlOpener::launch(const std::string& address, Done done) {
  gchar* argv[] = {const_cast<gchar*>("xdg-open"), const_cast<gchar*>(address.c_str()), nullptr};
  GPid pid = 0;
  GError* error = nullptr;
  const auto flags = static_cast<GSpawnFlags>(G_SPAWN_SEARCH_PATH | G_SPAWN_DO_NOT_REAP_CHILD |
                                              G_SPAWN_STDOUT_TO_DEV_NULL | G_SPAWN_STDERR_TO_DEV_NULL);
  if (!g_spawn_async(nullptr, argv, nullptr, flags, nullptr, nullptr, &pid, &error)) {
    const std::string why = error ? error->message : "xdg-open could not start";
    g_clear_error(&error);
    runtime::trace("[url] cannot open " + address + ": " + why);
    later(std::move(done), Status::failure(why));
    return;
  }
  // xdg-open may run as long as the browser it starts: its end is waited for aside.
  std::thread([pid, address, done = std::move(done)]() mutable {
    int status = 0;
    pid_t ended = 0;
    do {
      ended = waitpid(pid, &status, 0);
    } while (ended < 0 && errno == EINTR);
    g_spawn_close_pid(pid);
    // A child reaped elsewhere leaves its end unknown: taken as opened.
    const bool opened = ended < 0 || (WIFEXITED(status) && WEXITSTATUS(status) == 0);
    runtime::EventLoop::instance().post([opened, status, address, done = std::move(done)] {
      if (opened) {
        done(Status::success());
        return;
      }
      const std::string why = "xdg-open ended with " + std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1);
      runtime::trace("[url] cannot open " + address + ": " + why);
      done(Status::failure(why));
    });
  }).detach();
}

}  // namespace platform
