#pragma once
#include <memory>
#include <string>

namespace platform {
class ExtensionContext;
}

namespace game {

// The device-identity extension: one context of the native-extension bridge under
// "com.quorvel.Plugin", reached through a singleton that forwards named calls to it.
class QuorvelExtension {
 public:
  static constexpr const char* EXT_CONTEXT_ID = "com.quorvel.Plugin";
  static constexpr const char* VERSION = "1";
  static constexpr const char* VERSION_DEFAULT = "0";
  static constexpr const char* IMPLEMENTATION_DEFAULT = "unknown";
  static constexpr const char* VENDOR = "vendor";

  // Constructing outside service, init and isSupported throws the singleton error.
  QuorvelExtension();
  ~QuorvelExtension();

  // The single instance, made on first use (a failed making throws and leaves none).
  static QuorvelExtension& service();
  static void init(const std::string& key = "");
  static bool isSupported();

  std::string version();
  std::string uniqueId(const std::string& type = VENDOR);
  const std::string& extensionId() const { return m_extensionId; }
  // Closes the context and forgets the instance.
  void dispose();
  // Forgets the instance if there is one (a new run), without making one.
  static void reset();

 private:
  std::string callText(const std::string& function, const std::string& arg = "", bool withArg = false);

  std::unique_ptr<platform::ExtensionContext> m_context;
  std::string m_extensionId;
};

}  // namespace game
