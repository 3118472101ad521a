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

// The id of the device-identity library (see DeviceExtensions).
inline constexpr const char* kIdentityExtensionId = "com.quorvel.Plugin";

}  // namespace platform
