#pragma once
#include <string>

namespace game {

// One language of the promotion labels.
struct LocLanguage {
  std::string strFile;    // the whole resource text (not a file name)
  std::string iconLabel;  // "en_us"
  std::string short_;     // the two-letter upper-case code that selects it, "EN"
  std::string long_;      // its own name, "english"
};

}  // namespace game
