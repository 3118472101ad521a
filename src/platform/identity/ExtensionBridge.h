#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/layer/PlatformLayer.h"

namespace platform {

// One open context of a native extension: named calls with text arguments, answered
// with a text ("true"/"false" for a yes or no). A call the library cannot answer throws
// std::runtime_error with its reason.
class ExtensionContext {
 public:
  virtual ~ExtensionContext() = default;
  virtual std::string call(const std::string& function, const std::vector<std::string>& args) = 0;
};

// The bridge to native extensions: opens a context by the extension's id, or gives
// none when no library answers to that id. Implementations: DeviceExtensions (the
// libraries of this device) and HeadlessExtensions (the same libraries on a fixed,
// made-up device, so runs repeat).
class ExtensionBridge : public PlatformLayer<ExtensionBridge> {
 public:
  static constexpr const char* kLayerName = "native extension bridge";
  virtual std::unique_ptr<ExtensionContext> createContext(const std::string& extensionId) = 0;
};

// The device-identity library, "com.quorvel.Plugin". Its "vendor" identifier is scoped
// to the studio and cannot be traced back to the device: a SHA-256 of the machine id
// and a studio constant (GLib's checksum), shaped as an upper-case UUID. It never reads
// a serial number, a network address or an advertising id.
inline constexpr const char* kIdentityExtensionId = "com.quorvel.Plugin";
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
