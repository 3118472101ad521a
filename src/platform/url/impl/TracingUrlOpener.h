#pragma once
#include <set>
#include <string>

#include "platform/url/UrlOpener.h"

namespace platform {

// For runs without a desktop (headless, tests): opens nothing, and writes the address to
// trace output as "[url] open ADDRESS", so scripts and tests can check it. It stands for
// a system that opens the schemes it is given (all four by default), each open ending
// well on the next turn of the event loop.
class TracingUrlOpener final : public UrlOpener {
 public:
  TracingUrlOpener() : m_schemes{"http", "https", "market", "itms-apps"} {}
  explicit TracingUrlOpener(std::set<std::string> schemes) : m_schemes(std::move(schemes)) {}

 protected:
  bool canOpen(const std::string& scheme) const override { return m_schemes.count(scheme) > 0; }
  void launch(const std::string& address, Done done) override;

 private:
  std::set<std::string> m_schemes;
};

}  // namespace platform
