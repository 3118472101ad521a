/*
 * Answers the identity library's calls from a machine id. Both bridges open the same kind of
 * context for the one id they know and give null for others; they differ only in the machine id
 * and implementation name they pass in. The device bridge reads the machine id anew for each
 * context, the headless one passes a constant, so its identifier stays the same on every machine.
 */
#include "platform/identity/impl/DeviceExtensions.h"

#include <glib.h>

#include <cctype>
#include <fstream>
#include <stdexcept>

namespace platform {

namespace {

// Part of the hashed text: changing it changes the identifier of every device.
constexpr const char* kStudioScope = "carwash-studio/promotion/vendor/1";

// The identity library: answers "isSupported", "version", "implementation" and
// "deviceUniqueId" (type "vendor") from a machine id.
class IdentityContext : public ExtensionContext {
 public:
  IdentityContext(std::string machineId, std::string implementation)
      : m_machineId(std::move(machineId)), m_implementation(std::move(implementation)) {}

  std::string call(const std::string& function, const std::vector<std::string>& args) override {
    // An empty machine id means none was found; asking this first spares the caller the throw from
    // "deviceUniqueId".
    if (function == "isSupported") return m_machineId.empty() ? "false" : "true";
    if (function == "version") return "1";
    if (function == "implementation") return m_implementation;
    if (function == "deviceUniqueId") {
      // A call without arguments asks for "vendor"; arguments after the first are ignored.
      const std::string type = args.empty() ? "vendor" : args.front();
      if (type != "vendor") throw std::runtime_error("no identifier of type " + type);
      if (m_machineId.empty()) throw std::runtime_error("this device has no machine id");
      return vendorIdentifier(m_machineId);
    }
    throw std::runtime_error("no function " + function);
  }

 private:
  std::string m_machineId;
  std::string m_implementation;
};

std::string readMachineId() {
  // The first file whose first line has at least 16 characters wins, so a missing, empty or short
  // one falls through to the next. getline drops the line's end, which therefore never enters the
  // hash.
  for (const char* path : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
    std::ifstream in(path);
    std::string id;
    if (in && std::getline(in, id) && id.size() >= 16) return id;
  }
  return {};
}

}  // namespace

std::string vendorIdentifier(const std::string& machineId) {
  const std::string scoped = std::string(kStudioScope) + "\n" + machineId;
  gchar* hex = g_compute_checksum_for_string(G_CHECKSUM_SHA256, scoped.c_str(), static_cast<gssize>(scoped.size()));
  std::string h = hex ? hex : "";
  g_free(hex);
  for (char& c : h) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // Takes the first 32 of the checksum's 64 hex digits, in groups of 8, 4, 4, 4 and 12.
  return h.substr(0, 8) + "-" + h.substr(8, 4) + "-" + h.substr(12, 4) + "-" + h.substr(16, 4) + "-" + h.substr(20, 12);
}

std::unique_ptr<ExtensionContext> DeviceExtensions::createContext(const std::string& extensionId) {
  if (extensionId != kIdentityExtensionId) return nullptr;
  return std::make_unique<IdentityContext>(readMachineId(), "linux");
}

std::unique_ptr<ExtensionContext> HeadlessExtensions::createContext(const std::string& extensionId) {
  if (extensionId != kIdentityExtensionId) return nullptr;
  return std::make_unique<IdentityContext>(kMachineId, "headless");
}

}  // namespace platform
