#pragma once
#include <string>
#include <string_view>

#include "game/promo/localization/LocalizationQuorvel.h"

namespace game {

// The promotion client's labels in 27 languages: the singleton registers them in a
// fixed order (the first is the default; a code matching two picks the later), chooses
// one and keeps English as the reserve for missing keys.
class LocQUORVEL : public LocalizationQuorvel {
 public:
  static constexpr const char* IDS_TR_MORE_GAMES = "IDS_TR_MORE_GAMES";
  static constexpr const char* IDS_TR_NEW = "IDS_TR_NEW";
  static constexpr const char* IDS_TR_INSTALL = "IDS_TR_INSTALL";

  static LocQUORVEL& INS();
  static LocQUORVEL& instance() { return INS(); }
  // Forgets the singleton, so that the next use makes it afresh (as a new run would).
  static void reset();

  // A language resource built into the program, by its name ("LocQUORVEL_EN"); empty
  // when there is none.
  static std::string_view resource(std::string_view name);
  // The 27 languages in the order of registration, as the singleton registers them.
  static std::vector<LocLanguage> registrations();

 private:
  LocQUORVEL();
};

}  // namespace game
