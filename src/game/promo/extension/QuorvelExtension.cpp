/*
 * Keeps one native context behind a singleton and sends it calls by name. service, init and
 * isSupported go through made(), which builds the instance when there is none; dispose drops it,
 * and the next of these calls builds a new one.
 */
#include "game/promo/extension/QuorvelExtension.h"

#include <stdexcept>

#include "platform/identity/ExtensionBridge.h"

namespace game {

namespace {

constexpr const char* ERROR_CREATION = "The native extension context could not be created";
constexpr const char* ERROR_SINGLETON =
    "The singleton has already been created. Use Quorvel.service to access the functionality";

std::unique_ptr<QuorvelExtension>& single() {
  static std::unique_ptr<QuorvelExtension> instance;
  return instance;
}
// Lets the public constructor, which std::make_unique needs, refuse calls from outside made().
bool g_mayConstruct = false;

QuorvelExtension& made() {
  auto& s = single();
  if (!s) {
    g_mayConstruct = true;
    try {
      s = std::make_unique<QuorvelExtension>();
    } catch (...) {
      // The flag must fall on failure too, or anyone could construct afterwards. The pointer is
      // still empty, so the next call tries again.
      g_mayConstruct = false;
      throw;
    }
    g_mayConstruct = false;
  }
  return *s;
}

}  // namespace

QuorvelExtension::QuorvelExtension() {
  if (!g_mayConstruct) throw std::runtime_error(ERROR_SINGLETON);
  m_extensionId = EXT_CONTEXT_ID;
  m_context = platform::ExtensionBridge::instance().createContext(m_extensionId);
  if (!m_context) throw std::runtime_error(ERROR_CREATION);
}

// Defined here because the header only declares ExtensionContext, and unique_ptr needs the full
// type to delete it.
QuorvelExtension::~QuorvelExtension() = default;

QuorvelExtension& QuorvelExtension::service() { return made(); }

void QuorvelExtension::init(const std::string&) { made(); }

bool QuorvelExtension::isSupported() { return made().callText("isSupported") == "true"; }

// withArg tells an empty argument from none at all, which the callee sees as a list of one or of
// zero entries.
std::string QuorvelExtension::callText(const std::string& function, const std::string& arg, bool withArg) {
  if (!m_context) throw std::runtime_error(ERROR_CREATION);
  return m_context->call(function, withArg ? std::vector<std::string>{arg} : std::vector<std::string>{});
}

// If the first call fails the result is "1.unknown.0"; if just the second fails, the native part
// is kept.
std::string QuorvelExtension::version() {
  std::string native = VERSION_DEFAULT, implementation = IMPLEMENTATION_DEFAULT;
  try {
    native = callText("version");
    implementation = callText("implementation");
  } catch (const std::exception&) {
    // A failing call leaves its value and those after it at their defaults.
  }
  return std::string(VERSION) + "." + implementation + "." + native;
}

std::string QuorvelExtension::uniqueId(const std::string& type) { return callText("deviceUniqueId", type, true); }

void QuorvelExtension::reset() {
  if (single()) single()->dispose();
}

void QuorvelExtension::dispose() {
  m_context.reset();
  if (single().get() == this) single().reset();  // destroys this object: nothing may follow
}

}  // namespace game
