#pragma once
#include <string>

namespace game {

// Which app store this build is for, decided once when first asked: "appstore" on iOS;
// otherwise from the name of the app's main content file: "amazon" when it names
// Amazon, "samsung" when it names Samsung (and not Amazon), else "playstore".
class Market {
 public:
  static Market& getInstance();
  const std::string& getCurrentMarket() const { return m_targetMarket; }
  // The store decided again from the device's facts (a new run).
  static void resetForTest();

 private:
  Market();
  std::string m_targetMarket = "playstore";
};

}  // namespace game
