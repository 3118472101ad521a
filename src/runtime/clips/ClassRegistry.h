#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "runtime/display/MovieClip.h"

namespace runtime {

// Code classes of the art by name. Game code registers a factory per class before it
// makes symbols; the clip library makes a symbol bound to that class through it, then
// gives the object its timeline (MovieClip::setTimeline, which ends in constructed()).
class ClassRegistry {
 public:
  using Factory = std::function<std::shared_ptr<MovieClip>()>;

  static ClassRegistry& instance();

  // Registers (or replaces) the factory of a class.
  void add(const std::string& className, Factory factory);
  template <class T>
  void add(const std::string& className) {
    add(className, [] { return std::make_shared<T>(); });
  }
  void remove(const std::string& className);
  bool has(const std::string& className) const;
  // A new object of the class, or null when it is not registered (or its factory gave none).
  std::shared_ptr<MovieClip> make(const std::string& className) const;

 private:
  std::map<std::string, Factory> m_factories;
};

}  // namespace runtime
