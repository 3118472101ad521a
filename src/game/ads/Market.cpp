/*
 * Picks the store name from device facts on first request and keeps it in a lazily made single
 * instance.
 */
#include "game/ads/Market.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include "platform/device/Device.h"
#include "runtime/trace/Trace.h"

namespace game {
namespace {

std::unique_ptr<Market>& slot() {
  static std::unique_ptr<Market> m;
  return m;
}

// Only the text is lowered, so word must be given in lower case.
bool containsNoCase(std::string text, const std::string& word) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text.find(word) != std::string::npos;
}

}  // namespace

Market::Market() {
  if (platform::Device::manufacturer().find("iOS") != std::string::npos) {
    m_targetMarket = "appstore";
  } else {
    const std::string content = platform::Device::mainContentFile();
    if (containsNoCase(content, "samsung")) m_targetMarket = "samsung";
    // Tested last so that it overrides: a name holding both words ends as "amazon".
    if (containsNoCase(content, "amazon")) m_targetMarket = "amazon";
  }
  runtime::trace("there market" + m_targetMarket);
}

Market& Market::getInstance() {
  if (!slot()) slot().reset(new Market());
  return *slot();
}

// References taken earlier from getInstance dangle after this; the next call builds a new
// instance.
void Market::resetForTest() { slot().reset(); }

}  // namespace game
