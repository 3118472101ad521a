/*
 * Chooses Letter or A4 from the territory in a locale name. The user's paper comes from the first
 * environment variable with a value, whose text goes through the same territory lookup.
 */
#include "platform/print/Paper.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string_view>

namespace platform {
namespace {

// The territories whose custom is Letter (Unicode's locale data, "paperSize").
constexpr std::array<std::string_view, 14> kLetterTerritories = {"BZ", "CA", "CL", "CO", "CR", "GT", "MX",
                                                                 "NI", "PA", "PH", "PR", "SV", "US", "VE"};

// "en_US.UTF-8@euro" -> "US": what stands between '_' and the codeset or modifier.
std::string_view territoryOf(std::string_view locale) {
  const auto underscore = locale.find('_');
  if (underscore == std::string_view::npos) return {};
  std::string_view rest = locale.substr(underscore + 1);
  // With no codeset or modifier the search gives npos, so substr keeps the whole rest: "fr_CA"
  // gives "CA".
  return rest.substr(0, rest.find_first_of(".@"));
}

}  // namespace

Paper Paper::forLocale(const std::string& locale) {
  const std::string_view territory = territoryOf(locale);
  const bool usesLetter =
      std::find(kLetterTerritories.begin(), kLetterTerritories.end(), territory) != kLetterTerritories.end();
  return usesLetter ? letter() : a4();
}

Paper Paper::ofUser() {
  for (const char* name : {"LC_ALL", "LC_PAPER", "LANG"}) {
    const char* value = std::getenv(name);
    // The first non-empty value decides alone: LC_ALL=C gives A4 even when LANG is en_US.
    if (value && *value) return forLocale(value);
  }
  return a4();
}

}  // namespace platform
