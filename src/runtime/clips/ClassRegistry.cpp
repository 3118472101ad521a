/*
 * Maps class names to factories in one process-wide registry, so objects can be made from a name
 * alone.
 */
#include "runtime/clips/ClassRegistry.h"

namespace runtime {

ClassRegistry& ClassRegistry::instance() {
  static ClassRegistry registry;
  return registry;
}

void ClassRegistry::add(const std::string& className, Factory factory) { m_factories[className] = std::move(factory); }

void ClassRegistry::remove(const std::string& className) { m_factories.erase(className); }

bool ClassRegistry::has(const std::string& className) const { return m_factories.count(className) > 0; }

std::shared_ptr<MovieClip> ClassRegistry::make(const std::string& className) const {
  auto it = m_factories.find(className);
  // An empty factory counts as unregistered here, since calling an empty std::function throws;
  // has() still reports it.
  if (it == m_factories.end() || !it->second) return nullptr;
  return it->second();
}

}  // namespace runtime
