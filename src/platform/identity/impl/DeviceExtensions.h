#pragma once
#include <memory>
#include <string>

#include "platform/identity/ExtensionBridge.h"

namespace platform {

// The device-identity library, "com.quorvel.Plugin". Its "vendor" identifier is scoped
// to the studio and cannot be traced back to the device: a SHA-256 of the machine id
// and a studio constant (GLib's checksum), shaped as an upper-case UUID. It never reads
// a serial number, a network address or an advertising id.
std::string vendorIdentifier(const std::string& machineId);

class DeviceExtensions : public ExtensionBridge {
 public:
  std::unique_ptr<ExtensionContext> createContext(const std::string& extensionId) override;
};

class HeadlessExtensions : public ExtensionBridge {
 public:
  static constexpr const char* kMachineId = "headless-device";
  std::unique_ptr<ExtensionContext> createContext(const std::string& extensionId) override;
};

}  // namespace platform
